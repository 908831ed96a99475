#include "support/ColumnFit.h"

#include "ui/MessageText.h"

namespace {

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

int Columns(const wxString& text)
{
    int columns = 0;
    for (wxUniChar c : text)
        columns += Columns(c);
    return columns;
}

}  // namespace

wxString FitInColumns(const wxString& text)
{
    return FitForMessageBox(
        text, [](const wxString& character) { return Columns(character); }, LineColumns, LineColumns);
}
