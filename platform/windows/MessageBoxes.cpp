// How Windows' message boxes show their text. The toolkit shows them as task dialogs (the manifest
// asks for the common controls that have them), sized to their content: on Windows the box grows with
// its widest line; Wine's is 240 dialog units wide whatever its content, and its text starts right of
// the icon, 5 units from it and from either edge. Lines that fit Wine's box fit both.
#include "platform/Platform.h"

#include <wx/dcscreen.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <windows.h>

namespace platform {

namespace {

constexpr int BoxWidthInDialogUnits = 240;
constexpr int SpacingInDialogUnits = 5;
// What rounding may take from a line that should just fit.
constexpr int RoundingPixels = 2;

// Horizontal dialog units in pixels for a font, from the average width of its letters, as the
// system computes it (GdiGetCharDimensions).
int DialogUnitsInPixels(int dialogUnits, const wxFont& font)
{
    wxScreenDC dc;
    dc.SetFont(font);
    const int letters = dc.GetTextExtent(wxT("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")).x;
    const int baseUnit = (letters / 26 + 1) / 2;
    return MulDiv(dialogUnits, baseUnit, 4);
}

}  // namespace

// The box's text is in the message font, which the toolkit gives its windows too. A lone first line
// before a blank line becomes the box's main instruction, in a larger font (Wine's a quarter taller and
// bold, Windows' 12 points against 9): its line is kept 1.4 times narrower.
MessageBoxLines MessageBoxLinesOn(const wxWindow* window)
{
    const wxFont font = window ? window->GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const int icon = wxSystemSettings::GetMetric(wxSYS_ICON_X, window);
    const int width = DialogUnitsInPixels(BoxWidthInDialogUnits - 3 * SpacingInDialogUnits, font) - icon
                      - RoundingPixels;
    return {font, width, width * 5 / 7};
}

// A task dialog's name for screen readers is its title, the caption.
int ShowMessageBox(wxMessageDialog& box) { return box.ShowModal(); }

}  // namespace platform
