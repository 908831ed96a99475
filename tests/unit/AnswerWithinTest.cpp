#include "platform/AnswerWithin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace {

// Says when the thread that asked has let go of the question, and with it of everything it captured.
struct Finished {
    std::promise<void> done;
    ~Finished() { done.set_value(); }
};

}  // namespace

TEST(AnswerWithin, GivesAnAnswerThatComesInTime)
{
    EXPECT_EQ(platform::AnswerWithin<std::wstring>(5s, [] { return std::wstring(L"C:\\Videos"); }), L"C:\\Videos");
}

// A share that does not answer: the asker goes on without an answer after the limit, though the
// question is still hanging, and the answer that comes later lands in nothing the asker let go of.
TEST(AnswerWithin, GoesOnWithoutAnAnswerThatHangs)
{
    std::promise<void> answerNow;
    std::shared_future<void> mayAnswer = answerNow.get_future().share();
    auto finished = std::make_shared<Finished>();
    std::future<void> askerLetGo = finished->done.get_future();

    std::future<std::optional<std::wstring>> answer = std::async(std::launch::async, [mayAnswer,
                                                                                      finished = std::move(
                                                                                          finished)]() mutable {
        return platform::AnswerWithin<std::wstring>(200ms, [mayAnswer, finished = std::move(finished)] {
            mayAnswer.wait();
            return std::wstring(10000, L'x');
        });
    });
    const bool returned = answer.wait_for(30s) == std::future_status::ready;
    answerNow.set_value();
    ASSERT_TRUE(returned) << "the asker waited for a question that hangs";
    EXPECT_FALSE(answer.get());
    EXPECT_EQ(askerLetGo.wait_for(30s), std::future_status::ready);
}
