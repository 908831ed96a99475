// Code that runs in signal handlers, in the X connection's error hook, in a child between fork and
// exec, and in each run's watchdog (a child of this program's that never calls exec). The rule for
// every function in this file: no memory is allocated, no lock is taken, and only functions that
// POSIX lists as async-signal-safe are called, or Linux's own system calls (getdents64, pipe2,
// close_range, prctl, pidfd_open, _Fork); shared state is lock-free atomics and fixed arrays.
#include "platform/posix/SignalSafe.h"

#include "platform/Platform.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform::posix {

namespace {

std::atomic<std::uint64_t> groupToEnd{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free
                  && std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read from a signal handler");

struct FolderToRemove {
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX];
    // The watchdog of the run in this folder, let go once the folder is removed.
    std::atomic<int> watchdogLifeline{-1};
    std::atomic<pid_t> watchdog{0};
};
FolderToRemove foldersToRemove[4];

std::atomic<bool> ending{false};
std::atomic<int> foldersBeingMade{0};

// Deeper folders are not entered: each level holds a descriptor and a buffer on the stack, which in
// a signal handler may be small.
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

// The group to end and a signal that came while it was being started, in one word, so that exactly
// one side acts on that signal: the handler when the group was known by then, the starting thread
// when it was not.
namespace {

std::uint64_t Packed(pid_t group, int signalNumber)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(group)) << 32) | static_cast<std::uint32_t>(signalNumber);
}
pid_t GroupOf(std::uint64_t state) { return static_cast<pid_t>(static_cast<std::uint32_t>(state >> 32)); }
int SignalOf(std::uint64_t state) { return static_cast<int>(static_cast<std::uint32_t>(state)); }

}  // namespace

int SetGroupToEnd(pid_t group) { return SignalOf(groupToEnd.exchange(Packed(group, 0))); }

int RemoveOnEnding(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < static_cast<int>(std::size(foldersToRemove)); ++slot) {
        FolderToRemove& folder = foldersToRemove[slot];
        bool expected = false;
        if (folder.claimed.compare_exchange_strong(expected, true)) {
            std::memcpy(folder.path, path.c_str(), path.size() + 1);
            folder.ready.store(true);
            return slot;
        }
    }
    return -1;
}

WatchdogToRelease ForgetOnEnding(int slot)
{
    if (slot < 0)
        return {};
    FolderToRemove& folder = foldersToRemove[slot];
    folder.ready.store(false);
    const WatchdogToRelease watchdog{folder.watchdogLifeline.exchange(-1), folder.watchdog.exchange(0)};
    folder.claimed.store(false);
    return watchdog;
}

bool KeepWatchdogWithFolder(const char* path, int lifelineFd, pid_t watchdog)
{
    for (FolderToRemove& folder : foldersToRemove) {
        if (folder.ready.load() && std::strcmp(folder.path, path) == 0) {
            folder.watchdog.store(watchdog);
            folder.watchdogLifeline.store(lifelineFd);
            return true;
        }
    }
    return false;
}

// Its maker blocks signals meanwhile, so a signal handler never waits for its own thread.
bool StartMakingFolder()
{
    foldersBeingMade.fetch_add(1);
    return !ending.load();
}

void FinishedMakingFolder() { foldersBeingMade.fetch_sub(1); }

namespace {

const timespec OneMillisecond{0, 1000000};

// The thread that made a folder may be removing it at the same time: go on until it is gone, or
// for a tenth of a second when something in it cannot be removed.
void RemoveNotedFolders()
{
    for (FolderToRemove& folder : foldersToRemove) {
        for (int attempt = 0; folder.ready.load() && attempt < 100; ++attempt) {
            if (RemoveTree(folder.path, nullptr))
                break;
            nanosleep(&OneMillisecond, nullptr);
        }
    }
}

}  // namespace

void CleanUpForEnding()
{
    ending.store(true);
    if (const pid_t group = GroupOf(groupToEnd.load()); group > 0)
        kill(-group, SIGKILL);
    for (int waited = 0; foldersBeingMade.load() > 0 && waited < 1000; ++waited)
        nanosleep(&OneMillisecond, nullptr);
    RemoveNotedFolders();
}

void EndAsTheSignalAsks(int signalNumber)
{
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

extern "C" void OnEndingSignal(int signalNumber)
{
    for (std::uint64_t state = groupToEnd.load(); GroupOf(state) == GroupBeingStarted;) {
        // The starting thread ends both once the group is known.
        if (groupToEnd.compare_exchange_weak(state, Packed(GroupBeingStarted, signalNumber)))
            return;
    }
    CleanUpForEnding();
    EndAsTheSignalAsks(signalNumber);
}

namespace {

// Every signal back to its default action, whatever this program set up.
void ResetEverySignal()
{
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        sigaction(signalNumber, &defaults, nullptr);  // fails, harmlessly, for SIGKILL and SIGSTOP
}

void CloseRange(int first, int last)
{
    if (first > last)
        return;
    if (close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0)
        return;
    for (int fd = first; fd <= last && fd < 65536; ++fd)  // kernels before 5.9
        close(fd);
}

// Closes every descriptor above standard error but these (in ascending order).
void CloseAllBut(const int* keep, int count)
{
    int next = STDERR_FILENO + 1;
    for (int i = 0; i < count; ++i) {
        CloseRange(next, keep[i] - 1);
        next = keep[i] + 1;
    }
    CloseRange(next, INT_MAX);
}

void SortAscending(int* fds, int count)
{
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && fds[j - 1] > fds[j]; --j) {
            const int swapped = fds[j];
            fds[j] = fds[j - 1];
            fds[j - 1] = swapped;
        }
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void Report(int fd, WatchdogReport::Kind kind, int value)
{
    const WatchdogReport report{kind, value};
    WriteAll(fd, &report, sizeof report);
}

// Calls `each` for every child of this process, as the kernel lists them.
template <class Each>
void ForEachChild(Each&& each)
{
    char path[64] = "/proc/self/task/";
    std::size_t length = std::strlen(path);
    char digits[12];
    std::size_t count = 0;
    for (unsigned value = static_cast<unsigned>(getpid()); count == 0 || value > 0; value /= 10)
        digits[count++] = static_cast<char>('0' + value % 10);
    while (count > 0)
        path[length++] = digits[--count];
    std::memcpy(path + length, "/children", sizeof "/children");
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    pid_t pid = 0;
    char buffer[512];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] >= '0' && buffer[i] <= '9') {
                pid = pid * 10 + (buffer[i] - '0');
            } else if (pid > 0) {
                each(pid);
                pid = 0;
            }
        }
    }
    if (pid > 0)
        each(pid);
    close(fd);
}

// Collects every child but the downloader that has ended.
void CollectEndedChildren(pid_t downloader)
{
    ForEachChild([downloader](pid_t child) {
        if (child != downloader)
            waitpid(child, nullptr, WNOHANG);
    });
}

// Ends the downloader's group (which its uncollected end keeps from being handed on) and everything
// below this process that left it: as each is killed, what it started comes to this process, the
// subreaper, and is killed in its turn. Gives up after ten seconds of processes that do not die
// (stuck in the kernel).
void EndEverythingBelow(pid_t downloader)
{
    kill(-downloader, SIGKILL);
    for (int round = 0; round < 10000; ++round) {
        int others = 0;
        ForEachChild([downloader, &others](pid_t child) {
            if (child == downloader)
                return;
            ++others;
            kill(child, SIGKILL);
            waitpid(child, nullptr, WNOHANG);
        });
        if (others == 0)
            return;
        nanosleep(&OneMillisecond, nullptr);
    }
}

// The wait status the downloader's end makes, as waitpid would have given it.
int WaitStatus(const siginfo_t& info)
{
    if (info.si_code == CLD_EXITED)
        return (info.si_status & 0xff) << 8;
    return (info.si_status & 0x7f) | (info.si_code == CLD_DUMPED ? 0x80 : 0);
}

int OpenProcessHandle(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

}  // namespace

void BecomeWatchdog(const WatchdogSetup& setup)
{
    ResetEverySignal();
    // The endings that reach the whole group (Ctrl-C, a hang-up) are the program's to act on; this
    // process acts when the program has gone, whichever way it went.
    for (int signalNumber : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE})
        signal(signalNumber, SIG_IGN);
    int keep[] = {setup.outputFd, setup.errorsFd, setup.lifelineFd, setup.reportFd};
    SortAscending(keep, 4);
    CloseAllBut(keep, 4);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // What the downloader starts and leaves (a descendant that made a session of its own) comes to
    // this process when its parent ends, not to the system's first process.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) {
        Report(setup.reportFd, WatchdogReport::NotStarted, errno);
        _exit(0);
    }
    const pid_t watchdog = getpid();
    const pid_t downloader = _Fork();  // no fork handlers: they need not be safe here
    if (downloader == 0) {
        close(started[0]);
        close(setup.lifelineFd);
        close(setup.reportFd);
        BecomeDownloader(setup.argv, setup.folder, setup.outputFd, setup.errorsFd, started[1], watchdog);
    }
    const int forkError = errno;
    close(started[1]);
    close(setup.outputFd);
    close(setup.errorsFd);
    if (downloader < 0) {
        Report(setup.reportFd, WatchdogReport::NotStarted, forkError);
        _exit(0);
    }
    int execError = 0;
    ssize_t count;
    while ((count = read(started[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(started[0]);
    if (count == static_cast<ssize_t>(sizeof execError)) {
        while (waitpid(downloader, nullptr, 0) < 0 && errno == EINTR) {
        }
        Report(setup.reportFd, WatchdogReport::NotStarted, execError);
        _exit(0);
    }
    Report(setup.reportFd, WatchdogReport::Started, downloader);

    // The downloader's end is reported at once, but it is collected only once the program lets go:
    // until then its process group cannot be handed to another process, so the program may still
    // end it by its number.
    const int processHandle = OpenProcessHandle(downloader);
    bool ended = false;
    bool released = false;
    for (;;) {
        pollfd watched[2] = {{setup.lifelineFd, POLLIN, 0}, {processHandle, POLLIN, 0}};
        const nfds_t watchedCount = (!ended && processHandle >= 0) ? 2 : 1;
        // Without a process handle, look for the downloader's end now and then.
        const int timeoutMs = (!ended && processHandle < 0) ? 50 : 1000;
        if (poll(watched, watchedCount, timeoutMs) < 0 && errno != EINTR)
            nanosleep(&OneMillisecond, nullptr);
        if (!ended) {
            siginfo_t info{};
            const int waited = waitid(P_PID, static_cast<id_t>(downloader), &info, WEXITED | WNOHANG | WNOWAIT);
            if (waited == 0 && info.si_pid == downloader) {
                EndEverythingBelow(downloader);
                Report(setup.reportFd, WatchdogReport::Ended, WaitStatus(info));
                ended = true;
            } else if (waited < 0 && errno != EINTR) {
                const int waitError = errno;
                EndEverythingBelow(downloader);
                Report(setup.reportFd, WatchdogReport::EndUnknown, waitError);
                ended = true;
            }
        }
        CollectEndedChildren(downloader);
        if (watched[0].revents != 0) {
            char command = 0;
            const ssize_t got = read(setup.lifelineFd, &command, 1);
            if (got < 0 && errno == EINTR)
                continue;
            released = got == 1 && command == WatchdogRelease;
            if (got <= 0 || released)
                break;
        }
    }
    EndEverythingBelow(downloader);
    while (waitpid(downloader, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!released)
        RemoveNotedFolders();
    _exit(0);
}

void BecomeDownloader(char* const* argv, const char* folder, int outputFd, int errorsFd, int reportFd,
                      pid_t parent)
{
    auto fail = [reportFd] {
        const int error = errno;
        (void)!write(reportFd, &error, sizeof error);
        _exit(127);
    };
    ResetEverySignal();
    setpgid(0, 0);
    // The kernel ends the downloader when the watchdog ends, even when it is killed outright; one that
    // died before this line is caught by the check after it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(outputFd, STDOUT_FILENO) < 0
        || dup2(errorsFd, STDERR_FILENO) < 0 || chdir(folder) != 0)
        fail();
    // Nothing this program holds open reaches the downloader; the report closes itself at exec.
    const int keep[] = {reportFd};
    CloseAllBut(keep, 1);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, environ);
    fail();
    _exit(127);
}

}  // namespace platform::posix
