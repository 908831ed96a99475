// Running the downloader: started with fork and execve and an argument vector, never through a
// shell, in a process group of its own below a watchdog, its output read until it ends.
#include "platform/Platform.h"
#include "platform/posix/Processes.h"

#include "platform/KeptOutput.h"
#include "platform/posix/Descriptors.h"
#include "platform/posix/Paths.h"
#include "platform/posix/SignalSafe.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace native {

int Collect(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

namespace {

bool ReadExactly(int fd, void* data, std::size_t size)
{
    char* into = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t count = read(fd, into + got, size - got);
        if (count < 0 && errno == EAGAIN) {  // left non-blocking by the run before
            pollfd readable{fd, POLLIN, 0};
            poll(&readable, 1, -1);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        got += static_cast<std::size_t>(count);
    }
    return true;
}

// Sends all of it, or returns false once the watchdog has gone (never with SIGPIPE).
bool SendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

int Watchdog::Start(std::string* folder)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return errno;
    FileDescriptor lifeline(ends[0]), lifelineThere(ends[1]);
    Pipe report;
    if (!report.Open())
        return errno;
    const WatchdogSetup setup{folder ? folder->data() : nullptr, lifelineThere.Get(), report.write.Get()};
    // No signal handler (the toolkit's among them) may run in the child.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    const pid_t pid = fork();
    if (pid == 0)
        BecomeWatchdog(setup);
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (pid < 0)
        return forkError;
    pid_ = pid;
    lifeline_.Reset(lifeline.Release());
    report_.Reset(report.read.Release());
    if (!folder)
        return 0;
    WatchdogReport made{};
    char name[PrivateFolderNameLetters];
    if (!ReadExactly(report_.Get(), &made, sizeof made))
        return ECHILD;
    if (made.kind != WatchdogReport::FolderMade)
        return made.value;
    if (!ReadExactly(report_.Get(), name, sizeof name))
        return ECHILD;
    folder->replace(folder->size() - sizeof name, sizeof name, name, sizeof name);
    return 0;
}

int Watchdog::Run(const std::vector<std::string>& argv, const std::string& folder, int outputFd, int errorsFd,
                  pid_t& downloader)
{
    if (!lifeline_.IsOpen())
        return ECHILD;
    // Each as far as its first zero byte, as the system would take it.
    std::string request(folder.c_str());
    request.push_back('\0');
    for (const std::string& argument : argv) {
        request.append(argument.c_str());
        request.push_back('\0');
    }
    if (request.size() > LargestRunRequest || argv.size() > MostRunArguments)
        return E2BIG;

    char command = WatchdogRun;
    iovec data{&command, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int fds[2] = {outputFd, errorsFd};
    std::memcpy(CMSG_DATA(header), fds, sizeof fds);
    ssize_t sent;
    while ((sent = sendmsg(lifeline_.Get(), &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    const std::size_t length = request.size();
    if (sent != 1 || !SendAll(lifeline_.Get(), reinterpret_cast<const char*>(&length), sizeof length)
        || !SendAll(lifeline_.Get(), request.data(), length))
        return ECHILD;
    WatchdogReport first{};
    if (!ReadExactly(report_.Get(), &first, sizeof first))
        return ECHILD;
    if (first.kind != WatchdogReport::Started)
        return first.value;
    downloader = first.value;
    return 0;
}

void Watchdog::Release()
{
    if (!lifeline_.IsOpen())
        return;
    // One that has gone already needs no telling.
    while (send(lifeline_.Get(), &WatchdogRelease, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
    lifeline_.Close();
    report_.Close();
    // It ends at once, but nothing need wait for that (under valgrind its ending takes seconds).
    std::thread([pid = pid_] { Collect(pid); }).detach();
}

namespace {

struct FolderWatchdog {
    std::unique_ptr<Watchdog> watchdog;
    dev_t device = 0;
    ino_t inode = 0;
};

struct FolderWatchdogs {
    std::mutex lock;
    std::vector<FolderWatchdog> slots;
};

// Never destroyed: at this program's exit its watchdogs must see it go, not be let go of.
FolderWatchdogs& KeptFolderWatchdogs()
{
    static auto* const kept = new FolderWatchdogs;
    return *kept;
}

// The watchdog of the private folder that `folder` reaches, whatever path it is reached by; null
// when it is none.
Watchdog* FolderWatchdogOf(const std::string& folder)
{
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        return nullptr;
    FolderWatchdogs& kept = KeptFolderWatchdogs();
    const std::lock_guard<std::mutex> locked(kept.lock);
    for (const FolderWatchdog& slot : kept.slots)
        if (slot.watchdog && slot.device == info.st_dev && slot.inode == info.st_ino)
            return slot.watchdog.get();
    return nullptr;
}

}  // namespace

int KeepFolderWatchdog(std::unique_ptr<Watchdog> watchdog, dev_t device, ino_t inode)
{
    FolderWatchdogs& kept = KeptFolderWatchdogs();
    const std::lock_guard<std::mutex> locked(kept.lock);
    for (std::size_t slot = 0; slot < kept.slots.size(); ++slot) {
        if (!kept.slots[slot].watchdog) {
            kept.slots[slot] = {std::move(watchdog), device, inode};
            return static_cast<int>(slot);
        }
    }
    kept.slots.push_back({std::move(watchdog), device, inode});
    return static_cast<int>(kept.slots.size() - 1);
}

void ReleaseFolderWatchdog(int slot)
{
    std::unique_ptr<Watchdog> released;
    FolderWatchdogs& kept = KeptFolderWatchdogs();
    const std::lock_guard<std::mutex> locked(kept.lock);
    if (slot >= 0 && static_cast<std::size_t>(slot) < kept.slots.size())
        released = std::move(kept.slots[static_cast<std::size_t>(slot)].watchdog);
}

namespace {

// Reads what is available now. Returns false once the writer has gone.
template <class Sink>
bool Drain(FileDescriptor& fd, Sink&& sink)
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd.Get(), buffer, sizeof buffer);
        if (count > 0) {
            sink(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        fd.Close();
        return false;
    }
}

// How the run ended, as the watchdog reported it.
struct RunEnd {
    int status = 0;
    int unknownBecause = 0;  // set when the end could not be learned
};

// Reads both pipes until the watchdog reports the downloader's end, keeping what `kept` wants of
// them.
RunEnd WaitReading(int reportFd, FileDescriptor& output, FileDescriptor& errors, KeptOutput& kept)
{
    auto keepHead = [&kept](const char* data, std::size_t size) { kept.FeedOutput(data, size); };
    auto keepTail = [&kept](const char* data, std::size_t size) { kept.FeedErrors(data, size); };
    fcntl(output.Get(), F_SETFL, O_NONBLOCK);
    fcntl(errors.Get(), F_SETFL, O_NONBLOCK);
    fcntl(reportFd, F_SETFL, O_NONBLOCK);
    RunEnd end;
    for (;;) {
        pollfd watched[3] = {{reportFd, POLLIN, 0}};
        nfds_t count = 1;
        for (FileDescriptor* fd : {&output, &errors})
            if (fd->IsOpen())
                watched[count++] = pollfd{fd->Get(), POLLIN, 0};
        // A poll that fails for want of memory is no reason to stop waiting: the stop stays armed,
        // and every pipe is looked at now and then without it.
        const int ready = poll(watched, count, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            const timespec pause{0, 10000000};
            nanosleep(&pause, nullptr);
        }
        if (output.IsOpen())
            Drain(output, keepHead);
        if (errors.IsOpen())
            Drain(errors, keepTail);
        // Records are written whole, and a pipe hands out a whole record or none of it.
        WatchdogReport report{};
        const ssize_t got = read(reportFd, &report, sizeof report);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        // Everything the downloader started has ended by now: what it wrote is all there.
        if (got != static_cast<ssize_t>(sizeof report))
            end.unknownBecause = ECHILD;  // the watchdog itself was ended
        else if (report.kind == WatchdogReport::Ended)
            end.status = report.value;
        else
            end.unknownBecause = report.value;
        if (output.IsOpen())
            Drain(output, keepHead);
        if (errors.IsOpen())
            Drain(errors, keepTail);
        break;
    }
    return end;
}

}  // namespace

}  // namespace native

using namespace native;

ProcessOutcome RunDownloader(const Downloader& downloader, const std::vector<wxString>& arguments,
                             const wxString& workingFolder, DownloaderStop& stop)
{
    ProcessOutcome outcome;
    const std::string program = ToBytes(downloader.path);
    Pipe output, errors;
    if (!output.Open() || !errors.Open()) {
        outcome.launchFailure = {downloader.path, errno};
        return outcome;
    }
    std::vector<std::string> argv{program};
    for (const wxString& argument : arguments)
        argv.push_back(ToBytes(argument));

    const std::string folder = ToBytes(workingFolder);
    // A run in a private folder has the folder's watchdog; any other run, one of its own.
    Watchdog ownWatchdog;
    Watchdog* watchdog = FolderWatchdogOf(folder);
    int startError = 0;
    if (!watchdog) {
        watchdog = &ownWatchdog;
        startError = ownWatchdog.Start(nullptr);
    }
    pid_t pid = 0;
    if (startError == 0)
        startError = watchdog->Run(argv, folder, output.write.Get(), errors.write.Get(), pid);
    output.write.Close();
    errors.write.Close();
    if (startError != 0) {
        outcome.launchFailure = {downloader.path, startError};
        return outcome;
    }
    // The watchdog collects the downloader only once it is let go of or asked for the next run: until
    // then the group's number is not handed to another process.
    stop.Arm([pid] { kill(-pid, SIGKILL); });
    outcome.started = true;

    KeptOutput kept;
    const RunEnd end = WaitReading(watchdog->ReportFd(), output.read, errors.read, kept);
    stop.Disarm();
    outcome.exitedNormally = end.unknownBecause == 0 && WIFEXITED(end.status);
    outcome.exitStatus = outcome.exitedNormally ? WEXITSTATUS(end.status) : 0;
    outcome.signalNumber = end.unknownBecause == 0 && WIFSIGNALED(end.status) ? WTERMSIG(end.status) : 0;
    outcome.endUnknownBecause = end.unknownBecause;
    kept.WriteInto(outcome);
    return outcome;
}

}  // namespace platform
