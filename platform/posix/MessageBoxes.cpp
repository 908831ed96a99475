// How GTK's message boxes show their text.
#include "platform/Platform.h"

#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace platform {

namespace {

// GTK's message box breaks its text at spaces into lines of at most fifty average characters.
constexpr int BoxLineCharacters = 50;

}  // namespace

// The box may show its text in bold (as the main text above a secondary one): the wider measure keeps
// the lines whole either way. It shows no larger heading.
MessageBoxLines MessageBoxLinesOn(const wxWindow* window)
{
    wxFont font = window ? window->GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.MakeBold();
    wxScreenDC dc;
    dc.SetFont(font);
    const int width = BoxLineCharacters * dc.GetCharWidth();
    return {font, width, width};
}

}  // namespace platform
