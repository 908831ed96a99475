// A request to stop a downloader run, made by the window while a worker thread waits for the run.
#pragma once

#include <functional>
#include <mutex>

namespace platform {

class DownloaderStop {
public:
    // Ends the running downloader with everything it started, or keeps the next run of this stop
    // from going on once it has started. Safe from any thread.
    void Request();
    bool Requested() const;

    // For the platform layer: `stopNow` ends the run that has just started. Called at once when a
    // stop was requested already.
    void Arm(std::function<void()> stopNow);
    // For the platform layer: the run has ended, nothing is left to stop. Called before the run's
    // process is released to the system, so that a stop never reaches a stranger.
    void Disarm();

private:
    mutable std::mutex mutex_;
    bool requested_ = false;
    std::function<void()> stopNow_;
};

}  // namespace platform
