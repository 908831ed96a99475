#include "ui/MessageText.h"
#include "support/ColumnFit.h"
#include "support/Repeated.h"
#include "support/ShownLine.h"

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
constexpr int N = LineColumns;
static_assert(N % 2 == 0 && N > 30, "the cases below assume an even line length over 30");

TEST(FitForMessageBox, WrapsAtSpacesBreaksLongWordsAndKeepsLineBreaks)
{
    struct Case {
        const char* name;
        wxString text;
        wxString fitted;
    };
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
        EXPECT_EQ(FitInColumns(c.text), c.fitted);
    }
}

TEST(FitForMessageBox, CutsTextLongerStillAndKeepsItsStart)
{
    const wxString start = wxT("Download failed: ERROR: no room: ");
    const wxString fitted = FitInColumns(start + Repeated(wxT("x"), 5000));
    const wxArrayString lines = wxSplit(fitted, '\n', '\0');
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(MessageMaxLines));
    EXPECT_EQ(lines[0], start.Clone().Trim());
    EXPECT_EQ(lines[1], Repeated(wxT("x"), N));
    EXPECT_EQ(lines.back(), Repeated(wxT("x"), N - 1) + Ellipsis);

    const wxArrayString manyLines = wxSplit(FitInColumns(Repeated(wxT("line\n"), 100)), '\n', '\0');
    ASSERT_EQ(manyLines.size(), static_cast<std::size_t>(MessageMaxLines));
    EXPECT_EQ(manyLines.back(), wxT("line") + Ellipsis);
}

// A long reason cut to fit keeps the line after it that may mend the problem.
TEST(FitForMessageBox, KeepsAClosingParagraphWholeWhenItCutsALongReason)
{
    const wxString closing = wxT("yt-dlp 2023.03.04 is more than 3 years old; a newer yt-dlp may fix this.");
    const wxString fitted = FitInColumns(wxT("Download failed: ERROR: ") + Repeated(wxT("reason "), 430) + wxT("\n")
                                         + closing);
    const wxArrayString lines = wxSplit(fitted, '\n', '\0');
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(MessageMaxLines));
    EXPECT_TRUE(lines[0].StartsWith(wxT("Download failed: ERROR: reason")));
    EXPECT_TRUE(lines[MessageMaxLines - 3].EndsWith(Ellipsis)) << lines[MessageMaxLines - 3];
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

namespace {

const wxUniChar FirstStrongIsolate(0x2068), PopIsolate(0x2069), RightToLeftMark(0x200F), LeftToRightMark(0x200E);
const wxString Arabic = wxString::FromUTF8("\xd8\xaa\xd8\xb9\xd8\xb0\xd8\xb1");  // a word of four letters

// The text as it was before it was broken, without its spaces (a break at a space drops it): the
// line breaks, the isolates closed and reopened around them and the marks put before lines taken out.
wxString Unbroken(const wxString& fitted)
{
    wxString text = fitted;
    text.Replace(wxString(wxT("\n")) + RightToLeftMark, wxT("\n"));
    text.Replace(wxString(wxT("\n")) + LeftToRightMark, wxT("\n"));
    text.Replace(wxString(PopIsolate) + wxT("\n") + FirstStrongIsolate, wxT(""));
    text.Replace(wxT("\n"), wxT(""));
    text.Replace(wxT(" "), wxT(""));
    if (text.StartsWith(wxString(RightToLeftMark)) || text.StartsWith(wxString(LeftToRightMark)))
        text.Remove(0, 1);
    return text;
}

wxString WithoutSpaces(wxString text)
{
    text.Replace(wxT(" "), wxT(""));
    return text;
}

}  // namespace

TEST(Isolated, SurroundsTextOnlyWhereTheLanguageIsWrittenRightToLeft)
{
    EXPECT_EQ(Isolated(wxT("/tmp/x"), wxLayout_RightToLeft), wxString(FirstStrongIsolate) + wxT("/tmp/x") + PopIsolate);
    EXPECT_EQ(Isolated(wxT("/tmp/x"), wxLayout_LeftToRight), wxT("/tmp/x"));
}

// In a right-to-left sentence a path or the downloader's words that go on over lines stay isolated on
// each, and every line starts in its paragraph's direction: a box gives each line its own.
TEST(FitForMessageBox, KeepsEachLineInItsParagraphsDirection)
{
    const wxString path = wxT("/tmp/x/ro/") + Repeated(wxT("sub/"), 30);
    const wxString reason = wxT("ERROR: [Errno 13] Permission denied: '") + path + wxT("'");
    struct Case {
        const char* name;
        wxString text;
        char direction;  // every line's
    };
    const Case cases[] = {
        {"a path over several lines",
         Repeated(Arabic + wxT(" "), 3) + Isolated(path, wxLayout_RightToLeft) + wxT(" ")
             + Repeated(Arabic + wxT(" "), 3),
         'R'},
        {"the downloader's reason, with its spaces", Arabic + wxT(": ") + Isolated(reason, wxLayout_RightToLeft), 'R'},
        {"a Latin word where a line starts",
         Repeated(Arabic + wxT(" "), 9) + wxT("yt-dlp ") + Repeated(Arabic + wxT(" "), 3), 'R'},
        {"an Arabic word where an English line starts", Repeated(wxT("word "), 9) + Arabic + wxT(" ") + Arabic, 'L'},
        {"a sentence that starts with the path",
         Isolated(path, wxLayout_RightToLeft) + wxT(" ") + Repeated(Arabic + wxT(" "), 12), 'R'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString fitted = FitInColumns(c.text);
        const wxArrayString lines = wxSplit(fitted, '\n', '\0');
        ASSERT_GT(lines.size(), 1u);
        for (const wxString& line : lines) {
            SCOPED_TRACE(line.utf8_string());
            EXPECT_TRUE(Shown(line).balanced);
            EXPECT_EQ(Shown(line).direction, c.direction);
        }
        EXPECT_EQ(Unbroken(fitted), WithoutSpaces(c.text));
    }
    // No mark is added to English text that needs none.
    const wxString english = Repeated(wxT("word "), 30);
    EXPECT_EQ(FitInColumns(english).Find(LeftToRightMark), wxNOT_FOUND);
}

// The marks and isolates take no room: a line holds as many letters as without them.
TEST(FitForMessageBox, GivesIsolatesAndMarksNoWidth)
{
    const wxString isolated = Isolated(Repeated(wxT("a"), N), wxLayout_RightToLeft);
    EXPECT_EQ(FitInColumns(isolated), isolated);
}
