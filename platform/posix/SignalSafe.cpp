// Code that runs in signal handlers, in the X connection's error hook, in a child between fork and
// exec, and in each run's watchdog (a child of this program's that never calls exec): here, and in
// SignalSafeRemover.cpp and SignalSafeChildren.cpp. The rule for every function in these files: no
// memory is allocated, no lock is taken, and only functions that POSIX lists as async-signal-safe
// are called, or Linux's own system calls (getdents64, pipe2, close_range, prctl, pidfd_open,
// _Fork); shared state is lock-free atomics and fixed arrays.
#include "platform/posix/SignalSafe.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <time.h>
#include <unistd.h>

namespace platform::posix {

namespace {

std::atomic<std::uint64_t> groupToEnd{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free
                  && std::atomic<dev_t>::is_always_lock_free && std::atomic<ino_t>::is_always_lock_free
                  && std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read from a signal handler");

struct FolderToRemove {
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX];
    std::atomic<dev_t> device{0};
    std::atomic<ino_t> inode{0};
    // The watchdog of the run in this folder, let go once the folder is removed.
    std::atomic<int> watchdogLifeline{-1};
    std::atomic<pid_t> watchdog{0};
};
FolderToRemove foldersToRemove[4];

std::atomic<bool> ending{false};
std::atomic<int> foldersBeingMade{0};

}  // namespace

// The group to end and a signal that came while it was being started, in one word, so that exactly
// one side acts on that signal: the handler when the group was known by then, the starting thread
// when it was not.
namespace {

std::uint64_t Packed(pid_t group, int signalNumber)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(group)) << 32)
           | static_cast<std::uint32_t>(signalNumber);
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
    folder.device.store(0);
    folder.inode.store(0);
    const WatchdogToRelease watchdog{folder.watchdogLifeline.exchange(-1), folder.watchdog.exchange(0)};
    folder.claimed.store(false);
    return watchdog;
}

void IdentifyNotedFolder(int slot, dev_t device, ino_t inode)
{
    if (slot < 0)
        return;
    foldersToRemove[slot].device.store(device);
    foldersToRemove[slot].inode.store(inode);
}

int NotedFolderSlot(dev_t device, ino_t inode)
{
    for (int slot = 0; slot < static_cast<int>(std::size(foldersToRemove)); ++slot) {
        const FolderToRemove& folder = foldersToRemove[slot];
        if (folder.ready.load() && folder.inode.load() == inode && folder.device.load() == device)
            return slot;
    }
    return -1;
}

bool KeepWatchdogWithFolder(int slot, int lifelineFd, pid_t watchdog)
{
    if (slot < 0 || !foldersToRemove[slot].ready.load())
        return false;
    foldersToRemove[slot].watchdog.store(watchdog);
    foldersToRemove[slot].watchdogLifeline.store(lifelineFd);
    return true;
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

}  // namespace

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
    // Where the default cannot be put back or the signal not raised, the program still ends, with
    // the status a shell gives a program ended by that signal.
    if (signal(signalNumber, SIG_DFL) == SIG_ERR || raise(signalNumber) != 0)
        _exit(128 + signalNumber);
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

}  // namespace platform::posix
