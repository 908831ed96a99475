// Starting programs and collecting their end.
#pragma once

#include <sys/types.h>

namespace platform::posix {

// Waits for the child to end and releases it. Returns its wait status.
int Collect(pid_t pid);

struct WatchdogToRelease;
// Tells a run's watchdog that the run is over and its folder removed; it is collected once it ends.
void ReleaseWatchdog(const WatchdogToRelease& watchdog);

}  // namespace platform::posix
