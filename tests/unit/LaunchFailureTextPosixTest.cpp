// The launch-failure text carries the system's own wording for its error code.
#include "ui/FailureTexts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(DownloadFailureText, NamesTheProgramAndTheSystemsReasonWhenItCannotStart)
{
    const struct {
        int errorCode;
        const char* expected;
    } cases[] = {
        {ENOENT, "Execution of command 'youtube-dl' failed (error 2: No such file or directory)"},
        {EACCES, "Execution of command 'youtube-dl' failed (error 13: Permission denied)"},
    };
    for (const auto& c : cases) {
        platform::ProcessOutcome outcome;
        // No program is started here: the launch failure is filled in by hand and the other fields
        // keep their defaults.
        outcome.launchFailure = {"youtube-dl", c.errorCode};
        EXPECT_EQ(DownloadFailureText(outcome).value_or("<none>"), wxString::FromUTF8(c.expected));
    }
}

}  // namespace
