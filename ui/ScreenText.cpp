#include "ui/ScreenText.h"

#include "ui/MessageText.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

wxString FitForScreen(const wxString& text)
{
    const wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // The boxes' font as the display the program's window is on scales it.
    wxFont font = top ? top->GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // A box may show its text in bold: the wider measure keeps it on the screen either way.
    font.MakeBold();
    wxScreenDC dc;
    dc.SetFont(font);
    const int shownOn = top ? wxDisplay::GetFromWindow(top) : wxNOT_FOUND;
    const int screenWidth =
        wxDisplay(shownOn == wxNOT_FOUND ? 0u : static_cast<unsigned>(shownOn)).GetClientArea().width;
    const int maxWidth = std::min(MessageLineColumns * dc.GetCharWidth(), screenWidth / 2);
    return FitForMessageBox(
        text, [&dc](const wxString& character) { return dc.GetTextExtent(character).x; }, maxWidth);
}
