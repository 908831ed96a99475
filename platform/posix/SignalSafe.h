// What may run in a private folder's watchdog (a child of this program's that never calls exec) and
// in the downloader between fork and exec. The rule for every function declared here and in
// SignalSafe*.cpp: no memory is allocated, no lock is taken, and only functions that POSIX lists as
// async-signal-safe are called, or Linux's own system calls (getdents64, getrandom, pipe2,
// close_range, prctl, pidfd_open, _Fork); what is kept is in fixed arrays.
#pragma once

#include <climits>
#include <cstddef>
#include <sys/types.h>

namespace platform::native {

// What stayed of a tree: the first file or folder that could not be removed (as much of its path
// as fits), and the system's reason, or 0 when it lies deeper than the remover goes. An empty path:
// nothing stayed.
struct RemovalFailure {
    char path[PATH_MAX] = {};
    int errorCode = 0;
};

// Removes a folder and everything in it, never following a link; the user's own folders that are
// read-only are made writable first. Returns true once it is gone; otherwise notes in `failure`
// (when given) what stayed. Never loops without removing something, and reads each folder a
// bounded number of times.
bool RemoveTree(const char* path, RemovalFailure* failure);

// Makes a folder only this user may enter, as mkdtemp does: `pattern` ends in six X, which are
// replaced by the name made. Returns false with errno set when none could be made.
bool MakePrivateFolder(char* pattern);
constexpr std::size_t PrivateFolderNameLetters = 6;

// What the watchdog tells the program on its report pipe, one record at a time.
struct WatchdogReport {
    enum Kind : int {
        FolderMade,     // followed by the PrivateFolderNameLetters that replace the pattern's X
        FolderNotMade,  // value: the error that kept it from being made
        Started,        // value: the downloader's process ID
        NotStarted,     // value: the error that kept it from starting
        Ended,          // value: its wait status; it and everything it started have ended
        EndUnknown,     // value: the error that kept its end from being learned
    };
    Kind kind;
    int value;
};

// What the program sends the watchdog on its lifeline, a stream socket. Without the release, the
// end of the lifeline means that the program has gone.
// The run is over and its folder removed: the watchdog ends everything left and itself.
constexpr char WatchdogRelease = 'R';
// Start the downloader: the byte carries the descriptors of its standard output and standard error
// and is followed by the request's length (a std::size_t) and the request: the folder to run in,
// then each argument, the program first, each ended by a zero byte.
constexpr char WatchdogRun = 'S';
constexpr std::size_t LargestRunRequest = std::size_t{1} << 20;
constexpr std::size_t MostRunArguments = 16384;

struct WatchdogSetup {
    char* folder;  // the private folder to make, a pattern for MakePrivateFolder; null: none
    int lifelineFd;
    int reportFd;  // write end, for WatchdogReport records
};

// The child's side, between fork and _exit, never exec: makes the private folder, starts each run's
// downloader below itself when asked, reports how it went, and ends everything the downloader
// started when the downloader ends. When the program goes without letting go, it ends everything
// below itself and removes the folder.
[[noreturn]] void BecomeWatchdog(const WatchdogSetup& setup);

// The downloader's side, between fork and exec: becomes the leader of a group of its own, ended by
// the kernel with `parent`, inside `folder`, with its output into the two descriptors, every signal
// at its default and no other descriptor of this program's. Writes errno to `reportFd` and exits
// when anything fails.
[[noreturn]] void BecomeDownloader(char* const* argv, const char* folder, int outputFd, int errorsFd, int reportFd,
                                   pid_t parent);

}  // namespace platform::native
