// Starting programs and collecting their end.
#pragma once

#include <sys/types.h>

namespace platform::posix {

// Waits for the child to end and releases it. Returns its wait status.
int Collect(pid_t pid);

}  // namespace platform::posix
