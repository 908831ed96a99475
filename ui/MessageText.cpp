#include "ui/MessageText.h"

#include <wx/arrstr.h>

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

// Splits one paragraph into lines: greedily at spaces, and inside words too long for a line.
void WrapParagraph(const wxString& paragraph, std::vector<wxString>& lines)
{
    wxString line;
    int lineColumns = 0;
    auto endLine = [&] {
        line.Trim();
        lines.push_back(line);
        line.clear();
        lineColumns = 0;
    };
    for (const wxString& word : wxSplit(paragraph, wxT(' '), wxT('\0'))) {
        if (lineColumns > 0 && lineColumns + 1 + Columns(word) > MessageLineColumns)
            endLine();
        else if (lineColumns > 0) {
            line += wxT(' ');
            ++lineColumns;
        }
        for (wxUniChar c : word) {
            if (lineColumns + Columns(c) > MessageLineColumns && !IsSecondHalfOfAPair(c))
                endLine();
            line += c;
            lineColumns += Columns(c);
        }
    }
    endLine();
}

}  // namespace

wxString FitForMessageBox(const wxString& text)
{
    std::vector<wxString> lines;
    for (const wxString& paragraph : wxSplit(text, wxT('\n'), wxT('\0')))
        WrapParagraph(paragraph, lines);
    if (lines.size() > static_cast<std::size_t>(MessageMaxLines)) {
        lines.resize(MessageMaxLines);
        wxString& last = lines.back();
        while (!last.empty() && Columns(last) + Columns(Ellipsis) > MessageLineColumns)
            last.RemoveLast();
        last += Ellipsis;
    }
    return wxJoin(wxArrayString(lines.size(), lines.data()), wxT('\n'), wxT('\0'));
}
