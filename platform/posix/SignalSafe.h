// What may run in a signal handler, in the X connection's error hook, or in a child between fork
// and exec. See SignalSafe.cpp for the rule these functions keep.
#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

namespace platform::posix {

// What a child starts with at its default action, whatever this program has set up for itself.
constexpr int SignalsAtDefaultInChildren[] = {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD};

// Removes a folder and everything in it, never following a link.
void RemoveTreeAt(int parentFd, const char* name, int depth = 0);

// The downloader's process group that an ending of this program must end: 0 when none runs,
// GroupBeingStarted while one is being started.
constexpr pid_t GroupBeingStarted = -1;
void SetGroupToEnd(pid_t group);
// A signal that came while the group was being started (0: none); taking it clears it.
int TakeSignalWhileStarting();

// Notes a private folder for removal at an ending. Returns the slot that holds the path, or -1
// when none is free (the folder is then only removed the usual way).
int RemoveOnEnding(const std::string& path);
void ForgetOnEnding(int slot);

// Once an ending has begun no private folder is made; one being made then is waited for, so that
// the cleanup's pass finds it noted down. Returns false when an ending has begun: nothing may be
// made. Every call is paired with FinishedMakingFolder.
bool StartMakingFolder();
void FinishedMakingFolder();

// Ends the downloader's group and removes every noted private folder.
void CleanUpForEnding();

// Ends this program as the signal would have, had it not been handled (inside a handler, once the
// handler returns).
void EndAsTheSignalAsks(int signalNumber);

extern "C" void OnEndingSignal(int signalNumber);

// The child's side of starting the downloader, between fork and exec: becomes the leader of a
// group of its own, ended by the kernel with `parent`, inside `folder`, with its output into the
// two descriptors. Writes errno to `reportFd` and exits when anything fails.
[[noreturn]] void BecomeDownloader(char* const* argv, const char* folder, int outputFd, int errorsFd,
                                   int reportFd, pid_t parent);

}  // namespace platform::posix
