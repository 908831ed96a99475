/*
 * Fits message text into a box of limited columns and lines, and compares the result with lines
 * put together by hand. The tests go from wrapping alone to text that must be cut, then to a
 * closing paragraph that has to survive the cut, and last to a heading with a narrower width of
 * its own. Most expected values are built from MessageLineColumns and MessageMaxLines, so they
 * follow when those limits change.
 */
#include "ui/MessageText.h"
#include "support/Repeated.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>

#include <string>
#include <vector>

// gtest shows a failing comparison's text rather than its character codes.
void PrintTo(const wxString& text, std::ostream* out) { *out << '"' << text.utf8_string() << '"'; }

namespace {

wxString Lines(const std::vector<wxString>& lines)
{
    // The null escape character turns wxJoin's escaping off, so the lines are joined exactly as
    // given. The wxSplit calls below pass it for the same reason.
    return wxJoin(wxArrayString(lines.size(), lines.data()), '\n', '\0');
}

const wxString Ellipsis = wxString::FromUTF8("\xe2\x80\xa6");
const wxString Kanji = wxString::FromUTF8("\xe6\xbc\xa2");     // a wide character
const wxString Pair = wxString::FromUTF8("\xf0\xa0\x80\x80");  // wide, and beyond the basic plane
constexpr int N = MessageLineColumns;
// Wide characters take two columns, so N / 2 of them fill a line exactly only when N is even.
static_assert(N % 2 == 0 && N > 30, "the cases below assume an even line length over 30");

TEST(FitForMessageBox, WrapsAtSpacesBreaksLongWordsAndKeepsLineBreaks)
{
    struct Case {
        const char* name;
        wxString text;
        wxString fitted;
    };
    // In the wrapping case N - 2 letters, a space and "b" make exactly N columns, so only "c"
    // moves down. In the mixed case one narrow letter and N / 2 wide ones need N + 1 columns, so
    // the last wide one moves down and its line ends one column short.
    const Case cases[] = {
        {"short text unchanged", wxT("Please enter URL"), wxT("Please enter URL")},
        {"empty", wxT(""), wxT("")},
        {"exactly a line", Repeated(wxT("a"), N), Repeated(wxT("a"), N)},
        {"wraps at the last space that fits", Repeated(wxT("a"), N - 2) + wxT(" b c"),
         Lines({Repeated(wxT("a"), N - 2) + wxT(" b"), wxT("c")})},
        {"a word longer than a line is broken", Repeated(wxT("a"), 2 * N + 30),
         Lines({Repeated(wxT("a"), N), Repeated(wxT("a"), N), Repeated(wxT("a"), 30)})},
        {"a long word starts its own line", wxT("File name too long: ") + Repeated(wxT("b"), N + 10),
         Lines({wxT("File name too long:"), Repeated(wxT("b"), N), Repeated(wxT("b"), 10)})},
        {"wide characters take two columns", Repeated(Kanji, N / 2 + 15),
         Lines({Repeated(Kanji, N / 2), Repeated(Kanji, 15)})},
        {"wide and narrow mixed", wxT("a") + Repeated(Kanji, N / 2),
         Lines({wxT("a") + Repeated(Kanji, N / 2 - 1), Kanji})},
        {"characters beyond the basic plane stay whole", Repeated(Pair, N / 2 + 1),
         Lines({Repeated(Pair, N / 2), Pair})},
        {"own line breaks kept", wxT("one\ntwo\n\nthree"), wxT("one\ntwo\n\nthree")},
        {"spaces at a break are dropped", Repeated(wxT("a"), N) + wxT("   b"),
         Lines({Repeated(wxT("a"), N), wxT("b")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitForMessageBox(c.text), c.fitted);
    }
}

TEST(FitForMessageBox, CutsTextLongerStillAndKeepsItsStart)
{
    const wxString start = wxT("Download failed: ERROR: no room: ");
    const wxString fitted = FitForMessageBox(start + Repeated(wxT("x"), 5000));
    const wxArrayString lines = wxSplit(fitted, '\n', '\0');
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(MessageMaxLines));
    // The x's form one word longer than a line, so they start on a line of their own and the space
    // before them is dropped. Trim changes the string it is called on, hence the copy.
    EXPECT_EQ(lines[0], start.Clone().Trim());
    EXPECT_EQ(lines[1], Repeated(wxT("x"), N));
    // The ellipsis takes a column itself, so one x gives way to it and the line stays within N.
    EXPECT_EQ(lines.back(), Repeated(wxT("x"), N - 1) + Ellipsis);

    // Here the number of lines is too great rather than their length, and the last line kept has
    // room for the ellipsis without losing a letter.
    const wxArrayString manyLines = wxSplit(FitForMessageBox(Repeated(wxT("line\n"), 100)), '\n', '\0');
    ASSERT_EQ(manyLines.size(), static_cast<std::size_t>(MessageMaxLines));
    EXPECT_EQ(manyLines.back(), wxT("line") + Ellipsis);
}

// A long reason cut to fit keeps the line after it that may mend the problem.
TEST(FitForMessageBox, KeepsAClosingParagraphWholeWhenItCutsALongReason)
{
    const wxString closing = wxT("yt-dlp 2023.03.04 is more than three years old; a newer yt-dlp may fix this.");
    // 430 times "reason " is 3010 characters, more than the box holds, so something has to be cut.
    const wxString fitted = FitForMessageBox(wxT("Download failed: ERROR: ") + Repeated(wxT("reason "), 430) + wxT("\n")
                                             + closing);
    const wxArrayString lines = wxSplit(fitted, '\n', '\0');
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(MessageMaxLines));
    EXPECT_TRUE(lines[0].StartsWith(wxT("Download failed: ERROR: reason")));
    // The closing paragraph wraps into two lines and takes the last two places, so the cut in the
    // reason shows on the line before them.
    EXPECT_TRUE(lines[MessageMaxLines - 3].EndsWith(Ellipsis)) << lines[MessageMaxLines - 3];
    // Wrapping dropped the space at the break; putting it back must give the paragraph without a
    // loss.
    EXPECT_EQ(lines[MessageMaxLines - 2] + wxT(" ") + lines[MessageMaxLines - 1], closing);
}

}  // namespace

// A first paragraph with a blank line after it may be shown as a larger heading: it is broken at the
// heading's width, and every other paragraph at the full width.
TEST(FitForMessageBox, BreaksALineThatMayBeAHeadingAtTheHeadingsWidth)
{
    // Counts one column for each character, so the widths 30 and 10 below can be checked by
    // counting letters.
    const auto columns = [](const wxString& character) { return static_cast<int>(character.length()); };
    const wxString body = Repeated(wxT("b "), 14);  // 27 columns
    // "heading heading" has 15 columns: too many for the heading's 10, but within the 30 of other
    // paragraphs. It is therefore broken here and stays whole in the last check, where a single
    // line break follows it.
    EXPECT_EQ(FitForMessageBox(wxT("heading heading\n\n") + body, columns, 30, 10),
              Lines({wxT("heading"), wxT("heading"), wxT(""), body.substr(0, 27)}));
    EXPECT_EQ(FitForMessageBox(wxT("heading\n\n") + body, columns, 30, 10), wxT("heading\n\n") + body.substr(0, 27));
    EXPECT_EQ(FitForMessageBox(wxT("heading heading\n") + body, columns, 30, 10),
              Lines({wxT("heading heading"), body.substr(0, 27)}))
        << "no blank line after it: no heading";
}
