#include "ui/MessageText.h"

#include "ui/Characters.h"
#include "ui/Language.h"

#include <wx/arrstr.h>

#include <map>
#include <vector>

namespace {

const wxString Ellipsis = wxString::FromUTF8("\xe2\x80\xa6");

constexpr wxUniChar::value_type LeftToRightMark = 0x200E, RightToLeftMark = 0x200F;
constexpr wxUniChar::value_type LeftToRightIsolate = 0x2066, RightToLeftIsolate = 0x2067, FirstStrongIsolate = 0x2068,
                                PopDirectionalIsolate = 0x2069;

bool OpensAnIsolate(wxUniChar::value_type code)
{
    return code == LeftToRightIsolate || code == RightToLeftIsolate || code == FirstStrongIsolate;
}

// Invisible, and take no room on a line.
bool IsDirectionalFormat(wxUniChar::value_type code)
{
    return code == LeftToRightMark || code == RightToLeftMark
           || (code >= LeftToRightIsolate && code <= PopDirectionalIsolate);
}

// Letters of the scripts written right to left: Hebrew, Arabic, Syriac, Thaana, N'Ko and their
// presentation forms (Unicode's classes R and AL, digits and marks aside).
bool IsRightToLeftLetter(wxUniChar::value_type code)
{
    return (code >= 0x05D0 && code <= 0x05F4) || (code >= 0x0620 && code <= 0x064A)
           || (code >= 0x066E && code <= 0x06D5) || (code >= 0x06E5 && code <= 0x06E6)
           || (code >= 0x06EE && code <= 0x06EF) || (code >= 0x06FA && code <= 0x07EA)
           || (code >= 0x08A0 && code <= 0x08C9) || (code >= 0xFB1D && code <= 0xFDFF)
           || (code >= 0xFE70 && code <= 0xFEFC) || (code >= 0x10800 && code <= 0x10FFF)
           || (code >= 0x1E800 && code <= 0x1EFFF);
}

// Letters of the scripts written left to right (Unicode's class L) as far as the catalogues' languages
// and the names around them use them: Latin, Greek, Cyrillic, Armenian, the Indic scripts, and the East
// Asian ones.
bool IsLeftToRightLetter(wxUniChar::value_type code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == 0xAA || code == 0xB5 || code == 0xBA
           || (code >= 0xC0 && code <= 0x2B8 && code != 0xD7 && code != 0xF7)
           || (code >= 0x370 && code <= 0x58F && code != 0x37E) || (code >= 0x900 && code <= 0x1FFF)
           || (code >= 0x2C00 && code <= 0x2DFF) || (code >= 0x3040 && code <= 0x9FFF)
           || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF)
           || (code >= 0xFF21 && code <= 0xFF3A) || (code >= 0xFF41 && code <= 0xFF5A)
           || (code >= 0xFF66 && code <= 0xFFDC) || (code >= 0x20000 && code <= 0x3FFFD);
}

enum class Direction { Neither, LeftToRight, RightToLeft };

// A character's code, from one character as Characters() gives it: on UTF-16, a pair made one.
wxUniChar::value_type CodeOf(const wxString& character)
{
    std::size_t units = 1;
    return CharacterAt(character, 0, units).GetValue();
}

}  // namespace

wxString Isolated(const wxString& text, wxLayoutDirection direction)
{
    if (direction != wxLayout_RightToLeft)
        return text;
    return wxString(wxUniChar(FirstStrongIsolate)) + text + wxUniChar(PopDirectionalIsolate);
}

wxString Isolated(const wxString& text) { return Isolated(text, ChosenLayoutDirection()); }

namespace {

// Where text is UTF-16, a pair of units makes one character: each piece is one character.
std::vector<wxString> Characters(const wxString& text)
{
    std::vector<wxString> characters;
    for (wxUniChar c : text) {
        if (IsSecondHalfOfAPair(c) && !characters.empty())
            characters.back() += c;
        else
            characters.emplace_back(c);
    }
    return characters;
}

// The direction of the text's first letter or mark: Unicode's rule for a paragraph's direction skips
// what is inside isolates; Pango, which lays out GTK's boxes, does not, and takes a line that starts
// in an isolated path for left to right.
Direction FirstStrongDirection(const wxString& text, bool skippingIsolates)
{
    int depth = 0;
    for (const wxString& character : Characters(text)) {
        const wxUniChar::value_type code = CodeOf(character);
        if (OpensAnIsolate(code))
            ++depth;
        else if (code == PopDirectionalIsolate && depth > 0)
            --depth;
        else if (skippingIsolates && depth > 0)
            continue;
        else if (code == RightToLeftMark || IsRightToLeftLetter(code))
            return Direction::RightToLeft;
        else if (code == LeftToRightMark || IsLeftToRightLetter(code))
            return Direction::LeftToRight;
    }
    return Direction::Neither;
}

// Widths of the characters met so far: a message repeats few of them.
class MeasuredWidths {
public:
    MeasuredWidths(const TextWidth& width) : width_(width) {}
    int Of(const wxString& character)
    {
        const auto known = widths_.find(character);
        if (known != widths_.end())
            return known->second;
        return widths_[character] = IsDirectionalFormat(CodeOf(character)) ? 0 : width_(character);
    }
    int Of(const std::vector<wxString>& characters)
    {
        int total = 0;
        for (const wxString& character : characters)
            total += Of(character);
        return total;
    }

private:
    const TextWidth& width_;
    std::map<wxString, int> widths_;
};

// Splits one paragraph into lines: greedily at spaces, and inside words too long for a line. An
// isolate that a line break falls into is closed at the line's end and opened again after it; a line
// that would not start in the paragraph's direction starts with the paragraph's mark.
void WrapParagraph(const wxString& paragraph, MeasuredWidths& widths, int maxWidth, std::vector<wxString>& lines)
{
    const std::size_t first = lines.size();
    wxString line;
    int lineWidth = 0;
    std::vector<wxString> open;  // the isolates open at the line's end, innermost last
    auto endLine = [&] {
        line.Trim();
        for (std::size_t i = 0; i < open.size(); ++i)
            line += wxUniChar(PopDirectionalIsolate);
        lines.push_back(line);
        line.clear();
        for (const wxString& isolate : open)
            line += isolate;
        lineWidth = 0;
    };
    const int spaceWidth = widths.Of(wxString(wxT(' ')));
    for (const wxString& word : wxSplit(paragraph, wxT(' '), wxT('\0'))) {
        const std::vector<wxString> characters = Characters(word);
        if (lineWidth > 0 && lineWidth + spaceWidth + widths.Of(characters) > maxWidth)
            endLine();
        else if (lineWidth > 0) {
            line += wxT(' ');
            lineWidth += spaceWidth;
        }
        for (const wxString& character : characters) {
            const int width = widths.Of(character);
            if (lineWidth > 0 && width > 0 && lineWidth + width > maxWidth)
                endLine();
            line += character;
            lineWidth += width;
            const wxUniChar::value_type code = CodeOf(character);
            if (OpensAnIsolate(code))
                open.push_back(character);
            else if (code == PopDirectionalIsolate && !open.empty())
                open.pop_back();
        }
        // Past the last line shown, the rest is cut anyway.
        if (lines.size() > static_cast<std::size_t>(MessageMaxLines))
            break;
    }
    open.clear();
    endLine();

    // Each line starts in its paragraph's direction, as any box finds it.
    const Direction direction = FirstStrongDirection(paragraph, true);
    if (direction == Direction::Neither)
        return;
    for (std::size_t i = first; i < lines.size(); ++i)
        if (FirstStrongDirection(lines[i], false) != direction)
            lines[i].Prepend(wxUniChar(direction == Direction::RightToLeft ? RightToLeftMark : LeftToRightMark));
}

// The lines of these paragraphs, at most `maxLines` of them; text that needs more is cut after them
// and ends in an ellipsis.
std::vector<wxString> FitLines(const wxArrayString& paragraphs, MeasuredWidths& widths, int maxWidth, int headingWidth,
                               std::size_t maxLines)
{
    std::vector<wxString> lines;
    const bool mayBeAHeading = paragraphs.size() > 1 && paragraphs[1].empty();
    for (const wxString& paragraph : paragraphs) {
        WrapParagraph(paragraph, widths, lines.empty() && mayBeAHeading ? headingWidth : maxWidth, lines);
        if (lines.size() > maxLines)
            break;
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        wxString& last = lines.back();
        while (!last.empty() && widths.Of(Characters(last)) + widths.Of(Ellipsis) > maxWidth)
            last.RemoveLast();
        last += Ellipsis;
    }
    return lines;
}

}  // namespace

wxString FitForMessageBox(const wxString& text, const TextWidth& width, int maxWidth, int headingWidth)
{
    MeasuredWidths widths(width);
    wxArrayString paragraphs = wxSplit(text, wxT('\n'), wxT('\0'));
    std::vector<wxString> lines = FitLines(paragraphs, widths, maxWidth, headingWidth, MessageMaxLines);
    // A text that is cut keeps a closing paragraph of a few lines whole (what may mend the problem,
    // said after a long reason): the cut falls before it.
    if (lines.size() == static_cast<std::size_t>(MessageMaxLines) && lines.back().EndsWith(Ellipsis)
        && paragraphs.size() > 1 && !paragraphs.Last().empty()) {
        std::vector<wxString> closing;
        WrapParagraph(paragraphs.Last(), widths, maxWidth, closing);
        if (closing.size() <= static_cast<std::size_t>(MessageMaxLines / 4)) {
            paragraphs.RemoveAt(paragraphs.size() - 1);
            lines = FitLines(paragraphs, widths, maxWidth, headingWidth, MessageMaxLines - closing.size());
            lines.insert(lines.end(), closing.begin(), closing.end());
        }
    }
    return wxJoin(wxArrayString(lines.size(), lines.data()), wxT('\n'), wxT('\0'));
}
