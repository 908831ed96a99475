// Whether processes that a test started, directly or not, are still running.
#pragma once

#include <chrono>
#include <sys/types.h>

// A process counts as gone once it has ended, even while nobody has collected it yet.
bool IsRunning(pid_t pid);
// Polls until the process is gone or `limit` has passed; returns whether it is gone.
bool GoneWithin(pid_t pid, std::chrono::milliseconds limit);
