// Every way this program ends cleans up what a download left running or made.
#pragma once

#include <sys/types.h>

namespace platform::posix {

// From the first private folder on, the signals that end this program (a logout, `kill`, Ctrl-C,
// Ctrl-\, an abort) and its exit clean up first, then end it as they would have. A signal that is
// ignored (nohup) or handled otherwise is left as it is. This is what keeps these endings quick; the
// watchdog of each run (see SignalSafe.h) covers every other ending.
void CleanUpOnEnding();

// For the length of one run, an ending of this program ends the downloader's process group first:
// it must not run on on its own. Only one run at a time.
class EndingsEndTheDownloader {
public:
    EndingsEndTheDownloader();
    EndingsEndTheDownloader(const EndingsEndTheDownloader&) = delete;
    EndingsEndTheDownloader& operator=(const EndingsEndTheDownloader&) = delete;
    ~EndingsEndTheDownloader() { Started(0); }

    // From now on an ending ends `group` (0: nothing runs).
    void Started(pid_t group);

    // The downloader has ended; what it left running is no longer this run's to end.
    void Ended();
};

}  // namespace platform::posix
