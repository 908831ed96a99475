// Code that runs in signal handlers, in the X connection's error hook and in a child between fork
// and exec. The rule for every function in this file: no memory is allocated, no lock is taken, and
// only functions that POSIX lists as async-signal-safe are called; shared state is lock-free atomics
// and fixed arrays.
#include "platform/posix/SignalSafe.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform::posix {

namespace {

std::atomic<pid_t> groupToEnd{0};
std::atomic<int> signalWhileStarting{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free
                  && std::atomic<bool>::is_always_lock_free,
              "read from a signal handler");

struct FolderToRemove {
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX];
};
FolderToRemove foldersToRemove[4];

std::atomic<bool> ending{false};
std::atomic<int> foldersBeingMade{0};

}  // namespace

void RemoveTreeAt(int parentFd, const char* name, int depth)
{
    if (unlinkat(parentFd, name, 0) == 0 || (errno != EISDIR && errno != EPERM))
        return;
    constexpr int DeepestFolder = 32;
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    alignas(dirent64) char entries[4096];
    bool removedSome = true;
    while (removedSome && depth < DeepestFolder) {
        // Entries shift as they are removed: read again from the start until a pass removes nothing.
        removedSome = false;
        lseek(fd, 0, SEEK_SET);
        ssize_t count;
        while ((count = getdents64(fd, entries, sizeof entries)) > 0) {
            for (ssize_t offset = 0; offset < count;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
                offset += entry->d_reclen;
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                    RemoveTreeAt(fd, entry->d_name, depth + 1);
                    removedSome = true;
                }
            }
        }
    }
    close(fd);
    unlinkat(parentFd, name, AT_REMOVEDIR);
}

void SetGroupToEnd(pid_t group) { groupToEnd.store(group); }

int TakeSignalWhileStarting() { return signalWhileStarting.exchange(0); }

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

void ForgetOnEnding(int slot)
{
    if (slot < 0)
        return;
    foldersToRemove[slot].ready.store(false);
    foldersToRemove[slot].claimed.store(false);
}

// Its maker blocks signals meanwhile, so a signal handler never waits for its own thread.
bool StartMakingFolder()
{
    foldersBeingMade.fetch_add(1);
    return !ending.load();
}

void FinishedMakingFolder() { foldersBeingMade.fetch_sub(1); }

void CleanUpForEnding()
{
    ending.store(true);
    if (const pid_t group = groupToEnd.load(); group > 0)
        kill(-group, SIGKILL);
    const timespec pause{0, 1000000};
    for (int waited = 0; foldersBeingMade.load() > 0 && waited < 1000; ++waited)
        nanosleep(&pause, nullptr);
    // The thread that made a folder may be removing it at the same time: go on until it is gone.
    for (FolderToRemove& folder : foldersToRemove) {
        for (int attempt = 0; folder.ready.load() && attempt < 100; ++attempt) {
            RemoveTreeAt(AT_FDCWD, folder.path);
            struct stat left {};
            if (lstat(folder.path, &left) != 0)
                break;
            nanosleep(&pause, nullptr);
        }
    }
}

void EndAsTheSignalAsks(int signalNumber)
{
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

extern "C" void OnEndingSignal(int signalNumber)
{
    if (groupToEnd.load() == GroupBeingStarted) {
        signalWhileStarting.store(signalNumber);  // the starting thread ends both once the group is known
        return;
    }
    CleanUpForEnding();
    EndAsTheSignalAsks(signalNumber);
}

void BecomeDownloader(char* const* argv, const char* folder, int outputFd, int errorsFd, int reportFd,
                      pid_t parent)
{
    auto fail = [reportFd] {
        const int error = errno;
        (void)!write(reportFd, &error, sizeof error);
        _exit(127);
    };
    for (int signalNumber : SignalsAtDefaultInChildren)
        signal(signalNumber, SIG_DFL);
    setpgid(0, 0);
    // The kernel ends the downloader when the thread that started it ends, even when this program is
    // killed outright; one that died before this line is caught by the check after it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    const int input = open("/dev/null", O_RDONLY);
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(outputFd, STDOUT_FILENO) < 0
        || dup2(errorsFd, STDERR_FILENO) < 0 || chdir(folder) != 0)
        fail();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, environ);
    fail();
    _exit(127);
}

}  // namespace platform::posix
