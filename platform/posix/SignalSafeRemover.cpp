// Removing a tree, in a private folder's watchdog as in the program itself. Part of the
// signal-safe code: see SignalSafe.h for the rule every function here keeps.
#include "platform/posix/SignalSafe.h"

#include "platform/Platform.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::native {

namespace {

// Deeper folders are not entered: each level holds a descriptor and a buffer on the stack, which in
// the watchdog (a copy of the stack of whichever thread made the folder) may be small.
constexpr int DeepestFolder = DeepestFolderRemoved;
// Entries shift as others are removed, so a folder is read again from its start while a reading
// removes something; a folder whose entries keep coming back is given up after this many.
constexpr int MostReadingsOfAFolder = 16;

// The path of the entry being removed, as far as it fits, for the report of what stayed.
class PathBeingRemoved {
public:
    explicit PathBeingRemoved(const char* path) { Enter(path); }
    // Returns what Leave needs.
    std::size_t Enter(const char* name)
    {
        const std::size_t before = length_;
        const std::size_t nameLength = std::strlen(name);
        const bool separator = length_ > 0 && path_[length_ - 1] != '/';
        if (!cut_ && length_ + separator + nameLength < sizeof path_) {
            if (separator)
                path_[length_++] = '/';
            std::memcpy(path_ + length_, name, nameLength + 1);
            length_ += nameLength;
        } else {
            ++cut_;
        }
        return before;
    }
    void Leave(std::size_t before)
    {
        if (cut_ > 0 && length_ == before)
            --cut_;
        length_ = before;
        path_[length_] = '\0';
    }
    void Note(RemovalFailure* failure, int errorCode) const
    {
        if (!failure || failure->path[0] != '\0')
            return;  // the first that stayed is the one reported
        std::memcpy(failure->path, path_, length_ + 1);
        failure->errorCode = errorCode;
    }

private:
    char path_[PATH_MAX] = {};
    std::size_t length_ = 0;
    int cut_ = 0;  // names that did not fit: the path names the folder that holds them
};

// A folder of the user's own that the user may not read or change (a read-only folder the
// downloader left) is made theirs to empty; what is not theirs stays as it is.
void MakeOwnFolderRemovable(int fd)
{
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_uid == geteuid() && (info.st_mode & S_IRWXU) != S_IRWXU)
        fchmod(fd, (info.st_mode & 07777) | S_IRWXU);
}

// Opens a folder to empty it, also one the user has taken all rights to away from themselves,
// through its O_PATH descriptor (which needs no rights at all).
int OpenFolderToEmpty(int parentFd, const char* name)
{
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    const int handle = openat(parentFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return -1;
    struct stat info {};
    char procPath[32] = "/proc/self/fd/";
    std::size_t length = std::strlen(procPath);
    char digits[12];
    std::size_t count = 0;
    for (unsigned value = static_cast<unsigned>(handle); count == 0 || value > 0; value /= 10)
        digits[count++] = static_cast<char>('0' + value % 10);
    while (count > 0)
        procPath[length++] = digits[--count];
    procPath[length] = '\0';
    if (fstat(handle, &info) == 0 && info.st_uid == geteuid())
        chmod(procPath, (info.st_mode & 07777) | S_IRWXU);
    close(handle);
    return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool RemoveEntryAt(int parentFd, const char* name, int depth, PathBeingRemoved& path, RemovalFailure* failure);

// Returns true once the folder is empty.
bool EmptyFolder(int fd, int depth, PathBeingRemoved& path, RemovalFailure* failure)
{
    alignas(dirent64) char entries[4096];
    for (int reading = 0; reading < MostReadingsOfAFolder; ++reading) {
        int removed = 0, stayed = 0;
        if (lseek(fd, 0, SEEK_SET) != 0) {
            path.Note(failure, errno);
            return false;
        }
        ssize_t count;
        while ((count = getdents64(fd, entries, sizeof entries)) > 0) {
            for (ssize_t offset = 0; offset < count;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
                offset += entry->d_reclen;
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                const std::size_t before = path.Enter(entry->d_name);
                ++(RemoveEntryAt(fd, entry->d_name, depth + 1, path, failure) ? removed : stayed);
                path.Leave(before);
            }
        }
        if (count < 0) {
            path.Note(failure, errno);
            return false;
        }
        if (removed == 0)
            return stayed == 0;
    }
    path.Note(failure, ENOTEMPTY);
    return false;
}

// Returns true once the entry is gone.
bool RemoveEntryAt(int parentFd, const char* name, int depth, PathBeingRemoved& path, RemovalFailure* failure)
{
    if (unlinkat(parentFd, name, 0) == 0 || errno == ENOENT)
        return true;
    const int unlinkError = errno;
    if (unlinkError != EISDIR && unlinkError != EPERM) {
        path.Note(failure, unlinkError);
        return false;
    }
    if (depth >= DeepestFolder) {
        path.Note(failure, 0);
        return false;
    }
    const int fd = OpenFolderToEmpty(parentFd, name);
    if (fd < 0) {
        path.Note(failure, errno == ENOTDIR ? unlinkError : errno);
        return false;
    }
    MakeOwnFolderRemovable(fd);
    const bool emptied = EmptyFolder(fd, depth, path, failure);
    close(fd);
    if (unlinkat(parentFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT)
        return true;
    if (emptied)
        path.Note(failure, errno);
    return false;
}

}  // namespace

bool RemoveTree(const char* path, RemovalFailure* failure)
{
    PathBeingRemoved beingRemoved(path);
    return RemoveEntryAt(AT_FDCWD, path, 0, beingRemoved, failure);
}

}  // namespace platform::native
