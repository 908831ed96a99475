/*
 * Reduces output fed in arbitrary chunks to two remembered lines: the last one that starts with
 * the error label and the last one that is not blank. Each table case takes a new ErrorTail, calls
 * Feed once per chunk, then Finish, and reads both results after that. A second test feeds one
 * enormous line to pin down where a line is cut.
 */
#include "platform/ErrorTail.h"

#include <gtest/gtest.h>

namespace {

struct TailCase {
    const char* name;
    std::vector<std::string> chunks;
    std::string lastError;
    std::string lastNonBlank;
};

TEST(ErrorTail, KeepsTheLastErrorLineAndTheLastNonBlankLine)
{
    // A newline or a carriage return ends a line, but a bare label before a carriage return waits
    // for the text that follows. "ERROR:\rwhy" becomes "ERROR: why", while "ERROR: \r\n" finds
    // nothing to join and stays "ERROR:".
    const TailCase cases[] = {
        {"nothing", {}, "", ""},
        {"one error", {"ERROR: a\n"}, "ERROR: a", "ERROR: a"},
        {"warning after error", {"ERROR: a\nWARNING: b\n"}, "ERROR: a", "WARNING: b"},
        {"later error wins", {"ERROR: a\nERROR: b\n"}, "ERROR: b", "ERROR: b"},
        {"split across reads", {"ERR", "OR: spl", "it\nx"}, "ERROR: split", "x"},
        {"no final newline", {"ERROR: tail"}, "ERROR: tail", "ERROR: tail"},
        {"blank lines skipped", {"last words\n\n   \n\t\n"}, "", "last words"},
        {"carriage returns end lines", {"ERROR: a\r[download] 5%\r"}, "ERROR: a", "[download] 5%"},
        {"a label joins the text after a carriage return",
         {"ERROR: \r[download] Got error: 65536 bytes read, 65536 more expected\n"},
         "ERROR: [download] Got error: 65536 bytes read, 65536 more expected",
         "ERROR: [download] Got error: 65536 bytes read, 65536 more expected"},
        {"label split across reads", {"ERR", "OR:", "\r", "why\n"}, "ERROR: why", "ERROR: why"},
        {"label without a blank", {"ERROR:\rwhy"}, "ERROR: why", "ERROR: why"},
        {"a bare label stays", {"ERROR: \r\n"}, "ERROR:", "ERROR:"},
        {"a sentence ending in a colon is rewritten",
         {"ERROR: got this:\r[download] 5%\n"},
         "ERROR: got this:",
         "[download] 5%"},
        {"progress before the error",
         {"[download] 1%\r[download] 2%\rERROR: \r[download] Got error: x\n"},
         "ERROR: [download] Got error: x",
         "ERROR: [download] Got error: x"},
        {"windows line ends", {"ERROR: a\r\nlast\r\n"}, "ERROR: a", "last"},
        {"trailing blanks trimmed", {"ERROR: x  \t\r\n"}, "ERROR: x", "ERROR: x"},
        {"indented error is not an error line", {" ERROR: x\n"}, "", " ERROR: x"},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorTail tail;
        for (const std::string& chunk : c.chunks)
            tail.Feed(chunk.data(), chunk.size());
        // The last line may have no line end, as in "ERROR: tail", so it can count only once
        // Finish says that no more is coming.
        tail.Finish();
        EXPECT_EQ(tail.LastErrorLine(), c.lastError);
        EXPECT_EQ(tail.LastNonBlankLine(), c.lastNonBlank);
    }
}

TEST(ErrorTail, CutsLongLinesWithoutSplittingACharacter)
{
    ErrorTail tail;
    const std::string prefix = "ERROR: ";
    // Ends so that a two-byte letter straddles the limit.
    std::string line = prefix + std::string(ErrorTail::MaxLineBytes - prefix.size() - 1, 'x') + "\xc3\xa9" + "more";
    line += std::string(std::size_t{10} * 1024 * 1024, 'y') + "\n";
    tail.Feed(line.data(), line.size());
    tail.Finish();
    // The 7 bytes of the label and the x's make MaxLineBytes - 1 bytes. One byte is still free,
    // but the letter needs two, so it is dropped whole.
    EXPECT_EQ(tail.LastErrorLine(), prefix + std::string(ErrorTail::MaxLineBytes - prefix.size() - 1, 'x'));
}

}  // namespace
