// A question put to the system that may hang on it (a network share that does not answer waits for
// the system's own time-out, tens of seconds for SMB) is asked on a thread of its own, and the asker
// waits only so long for the answer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// What `ask` returns, or nothing when it has not returned within `limit`. The asking thread is then
// left to finish on its own: it holds only the shared answer and its own copies (give `ask` none of
// the caller's references), and an answer that comes late is dropped.
template <typename Answer>
std::optional<Answer> AnswerWithin(std::chrono::milliseconds limit, std::function<Answer()> ask)
{
    struct Pending {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<Answer> answer;
    };
    auto pending = std::make_shared<Pending>();
    std::thread([pending, ask = std::move(ask)] {
        Answer answer = ask();
        const std::lock_guard<std::mutex> lock(pending->mutex);
        pending->answer = std::move(answer);
        pending->answered.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(pending->mutex);
    if (!pending->answered.wait_for(lock, limit, [&] { return pending->answer.has_value(); }))
        return std::nullopt;
    return std::move(pending->answer);
}

}  // namespace platform
