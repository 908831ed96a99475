/*
 * Wraps message text by pixel width, measuring characters in the message box's font and leaving
 * the line breaking to FitForMessageBox.
 */
#include "ui/ScreenText.h"

#include "platform/Platform.h"
#include "ui/MessageText.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>

wxString FitForScreen(const wxString& text)
{
    // The boxes' font as the display the program's window is on scales it.
    const wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const platform::MessageBoxLines box = platform::MessageBoxLinesOn(top);
    wxScreenDC dc;
    dc.SetFont(box.font);
    const int shownOn = top ? wxDisplay::GetFromWindow(top) : wxNOT_FOUND;
    // With no top window, or one that lies on no display, display 0 sets the limit.
    const int screenWidth =
        wxDisplay(shownOn == wxNOT_FOUND ? 0u : static_cast<unsigned>(shownOn)).GetClientArea().width;
    // The smaller limit wins: in a work area 1920 pixels wide, a box.width of 1200 becomes 960.
    return FitForMessageBox(
        text, [&dc](const wxString& character) { return dc.GetTextExtent(character).x; },
        std::min(box.width, screenWidth / 2), std::min(box.headingWidth, screenWidth / 2));
}
