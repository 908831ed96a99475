// On Linux the icon comes with the program itself rather than from the icon theme, so that a build
// that was never installed shows it too.
#include "platform/EmbeddedIcons.h"
#include "platform/Platform.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

namespace platform {

wxIconBundle ApplicationIcons()
{
    // The PNG decoder is registered at start-up, but a window may be built before that or without
    // it (the tests build the dialog on its own).
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxIconBundle icons;
    for (std::size_t i = 0; i < EmbeddedApplicationIconCount; ++i) {
        const EmbeddedPng& png = EmbeddedApplicationIcons[i];
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap::NewFromPNGData(png.data, png.size));
        icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace platform
