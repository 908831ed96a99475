// What may run in a signal handler, in the X connection's error hook, in a child between fork and
// exec, or in a run's watchdog. See SignalSafe.cpp for the rule these functions keep.
#pragma once

#include <climits>
#include <csignal>
#include <string>
#include <sys/types.h>

namespace platform::posix {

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

// The downloader's process group that an ending of this program must end: 0 when none runs,
// GroupBeingStarted while one is being started. Returns a signal that came while it was being
// started (0: none), which the caller must then act on: the handler left it to the caller.
constexpr pid_t GroupBeingStarted = -1;
int SetGroupToEnd(pid_t group);

// A run's watchdog, for the program to let go of (lifeline -1: none).
struct WatchdogToRelease {
    int lifeline = -1;
    pid_t pid = 0;
};

// Notes a private folder for removal at an ending. Returns the slot that holds the path, or -1
// when none is free (the folder is then only removed the usual way).
int RemoveOnEnding(const std::string& path);
// Notes which folder the slot's path names, as the system identifies folders, for NotedFolderSlot.
void IdentifyNotedFolder(int slot, dev_t device, ino_t inode);
// The slot of the noted folder with this identity (whatever path reaches it), or -1.
int NotedFolderSlot(dev_t device, ino_t inode);
// Returns the watchdog kept with the folder, which the caller lets go of.
WatchdogToRelease ForgetOnEnding(int slot);
// Keeps a run's watchdog until the private folder in `slot` is forgotten, so that it removes the
// folder should this program end before it does. Returns false when the slot holds no folder.
bool KeepWatchdogWithFolder(int slot, int lifelineFd, pid_t watchdog);

// Once an ending has begun no private folder is made; one being made then is waited for, so that
// the cleanup's pass finds it noted down. Returns false when an ending has begun: nothing may be
// made. Every call is paired with FinishedMakingFolder.
bool StartMakingFolder();
void FinishedMakingFolder();

// Ends the downloader's group and removes every noted private folder.
void CleanUpForEnding();
// Removes every noted private folder.
void RemoveNotedFolders();

// Ends this program as the signal would have, had it not been handled (inside a handler, once the
// handler returns).
void EndAsTheSignalAsks(int signalNumber);

extern "C" void OnEndingSignal(int signalNumber);

// What the watchdog tells the program on its report pipe, one record at a time.
struct WatchdogReport {
    enum Kind : int {
        Started,     // value: the downloader's process ID
        NotStarted,  // value: the error that kept it from starting
        Ended,       // value: its wait status; it and everything it started have ended
        EndUnknown,  // value: the error that kept its end from being learned
    };
    Kind kind;
    int value;
};
// The byte with which the program lets go of a watchdog: the run is over and its folder removed.
// Without it, the end of the lifeline means that the program has gone.
constexpr char WatchdogRelease = 'R';

struct WatchdogSetup {
    char* const* argv;
    const char* folder;
    int outputFd, errorsFd;  // what the downloader writes its output into
    int lifelineFd;          // read end; only the program writes to the other
    int reportFd;            // write end, for WatchdogReport records
};

// The child's side of a run, between fork and _exit, never exec: starts the downloader below
// itself, reports how it went, and ends everything the downloader started when the downloader ends
// or when the program goes; when the program went without letting go, it also removes every private
// folder noted down at the fork.
[[noreturn]] void BecomeWatchdog(const WatchdogSetup& setup);

// The downloader's side, between fork and exec: becomes the leader of a group of its own, ended by
// the kernel with `parent`, inside `folder`, with its output into the two descriptors, every signal
// at its default and no other descriptor of this program's. Writes errno to `reportFd` and exits
// when anything fails.
[[noreturn]] void BecomeDownloader(char* const* argv, const char* folder, int outputFd, int errorsFd, int reportFd,
                                   pid_t parent);

}  // namespace platform::posix
