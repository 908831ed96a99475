/*
 * Lets a stop request and a run's start arrive in either order, under one mutex.
 */
#include "platform/DownloaderStop.h"

namespace platform {

void DownloaderStop::Request()
{
    std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
    // The lock is held during the call, so Disarm waits for it; the callback must not re-enter
    // this object.
    if (stopNow_)
        stopNow_();
}

bool DownloaderStop::Requested() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

void DownloaderStop::Arm(std::function<void()> stopNow)
{
    std::lock_guard<std::mutex> lock(mutex_);
    stopNow_ = std::move(stopNow);
    if (requested_)
        stopNow_();
}

void DownloaderStop::Disarm()
{
    std::lock_guard<std::mutex> lock(mutex_);
    stopNow_ = nullptr;
}

}  // namespace platform
