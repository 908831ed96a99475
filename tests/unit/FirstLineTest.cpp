/*
 * Feeds text in pieces of differing size and expects the first line that is not blank, with the
 * blanks around it trimmed. Once that line has ended or reached its length limit, later pieces
 * change nothing.
 */
#include "platform/FirstLine.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstLine, KeepsTheFirstNonBlankLineHoweverTheOutputArrives)
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing", {}, ""},
        {"one line", {"2023.03.04\n"}, "2023.03.04"},
        {"no line end", {"2023.03.04"}, "2023.03.04"},
        {"blank lines first", {"\n \t\r\n", "  2023.03.04 \r\n", "second\n"}, "2023.03.04"},
        {"split across reads", {"2023.", "03", ".04", "\nsecond"}, "2023.03.04"},
        {"line end in its own read", {"first", "\n", "second\n"}, "first"},
        {"only blanks", {"  \n\n \r\n"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstLine head;
        for (const std::string& piece : c.pieces)
            head.Feed(piece.data(), piece.size());
        // There is no closing call: an unfinished line such as "2023.03.04" without a line end can
        // be read right after the last Feed.
        EXPECT_EQ(head.Line(), c.expected);
    }
}

TEST(FirstLine, StopsAtItsLengthLimitAndIgnoresTheRest)
{
    FirstLine head;
    const std::string longLine(FirstLine::MaxLineBytes + 10, 'x');
    head.Feed(longLine.data(), longLine.size());
    // This line end arrives after the limit was reached, so it must neither add to the kept line
    // nor let "second" replace it.
    const std::string more = "\nsecond\n";
    head.Feed(more.data(), more.size());
    EXPECT_EQ(head.Line(), std::string(FirstLine::MaxLineBytes, 'x'));
}

}  // namespace
