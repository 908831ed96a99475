// Descriptors that close themselves, for the process and folder code.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace platform::native {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    void Reset(int fd)
    {
        Close();
        fd_ = fd;
    }
    // Hands the descriptor on: it is no longer closed here.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

struct Pipe {
    FileDescriptor read, write;
    bool Open()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        read.Reset(ends[0]);
        write.Reset(ends[1]);
        return true;
    }
};

}  // namespace platform::native
