#include "ui/MessageText.h"

#include <wx/arrstr.h>

#include <map>
#include <vector>

namespace {

const wxString Ellipsis = wxString::FromUTF8("\xe2\x80\xa6");

// East Asian wide and fullwidth characters take two columns in the fonts that show them.
int Columns(wxUniChar c)
{
    const auto code = c.GetValue();
    const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF && code != 0x303F)
                      || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF)
                      || (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60)
                      || (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
    return wide ? 2 : 1;
}

// Where text is UTF-16, a character outside its basic plane takes two units that stay together.
bool IsSecondHalfOfAPair(wxUniChar c) { return c.GetValue() >= 0xDC00 && c.GetValue() <= 0xDFFF; }

int Columns(const wxString& text)
{
    int columns = 0;
    for (wxUniChar c : text)
        columns += Columns(c);
    return columns;
}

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

// Widths of the characters met so far: a message repeats few of them.
class MeasuredWidths {
public:
    MeasuredWidths(const TextWidth& width) : width_(width) {}
    int Of(const wxString& character)
    {
        const auto known = widths_.find(character);
        if (known != widths_.end())
            return known->second;
        return widths_[character] = width_(character);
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

// Splits one paragraph into lines: greedily at spaces, and inside words too long for a line.
void WrapParagraph(const wxString& paragraph, MeasuredWidths& widths, int maxWidth, std::vector<wxString>& lines)
{
    wxString line;
    int lineWidth = 0;
    auto endLine = [&] {
        line.Trim();
        lines.push_back(line);
        line.clear();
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
            if (lineWidth > 0 && lineWidth + width > maxWidth)
                endLine();
            line += character;
            lineWidth += width;
        }
        // Past the last line shown, the rest is cut anyway.
        if (lines.size() > static_cast<std::size_t>(MessageMaxLines))
            break;
    }
    endLine();
}

}  // namespace

wxString FitForMessageBox(const wxString& text)
{
    return FitForMessageBox(
        text, [](const wxString& character) { return Columns(character); }, MessageLineColumns, MessageLineColumns);
}

namespace {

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
