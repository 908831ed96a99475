// Starting programs and collecting their end; the watchdog that guards a private folder and the runs
// in it.
#pragma once

#include "platform/posix/Descriptors.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::native {

// Waits for the child to end and releases it. Returns its wait status.
int Collect(pid_t pid);

// A child of this program's that ends the downloader and everything it started, also what left its
// group, when this program goes without letting go of it, however it goes (a signal, its exit,
// killed outright, its display lost); then it also removes its private folder. See BecomeWatchdog.
class Watchdog {
public:
    Watchdog() = default;
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() { Release(); }

    // Starts the watchdog. With `folder`, a pattern ending in six X, it makes that folder (then named
    // by `folder`) before anything else. Returns 0, or the error that kept either from being made.
    int Start(std::string* folder);
    // Starts the downloader below the watchdog, inside `folder`, its output into the two
    // descriptors (which stay this program's to close). One run at a time. Returns 0 and sets
    // `downloader`, or the error that kept it from starting.
    int Run(const std::vector<std::string>& argv, const std::string& folder, int outputFd, int errorsFd,
            pid_t& downloader);
    // Where the watchdog reports the run's end.
    int ReportFd() const { return report_.Get(); }
    // Tells it that the run is over and its folder removed; it is collected once it ends.
    void Release();

private:
    pid_t pid_ = 0;
    FileDescriptor lifeline_, report_;
};

// Keeps a private folder's watchdog for the runs in that folder, known by the folder's identity.
// Returns the slot that holds it.
int KeepFolderWatchdog(std::unique_ptr<Watchdog> watchdog, dev_t device, ino_t inode);
// Lets go of the watchdog in `slot` (-1: none).
void ReleaseFolderWatchdog(int slot);

}  // namespace platform::native
