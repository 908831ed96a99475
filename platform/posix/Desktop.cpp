// The desktop's side of the platform layer: the window icons, the names screen readers announce, and
// the X connection's loss.
#include "platform/Platform.h"
#include "platform/posix/Desktop.h"

#include "platform/EmbeddedIcons.h"
#include "platform/posix/SignalSafe.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#undef None  // X11's, which would stand for the program's own names

namespace platform {

namespace posix {

namespace {

XIOErrorHandler displayLostBefore = nullptr;

extern "C" int OnDisplayLost(Display* display)
{
    CleanUpForEnding();
    return displayLostBefore ? displayLostBefore(display) : 0;
}

}  // namespace

void CleanUpWhenDisplayIsLost()
{
    if (GdkDisplay* display = gdk_display_get_default(); display && GDK_IS_X11_DISPLAY(display))
        displayLostBefore = XSetIOErrorHandler(OnDisplayLost);
}

}  // namespace posix

// On Linux the icon comes with the program itself rather than from the icon theme, so that a build
// that was never installed shows it too.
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

// GTK publishes each widget to screen readers through its ATK object; the name is set there.
void SetAccessibleName(wxWindow& control, const wxString& name)
{
    GtkWidget* widget = control.GetHandle();
    if (!widget)
        return;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        atk_object_set_name(accessible, name.utf8_str());
}

}  // namespace platform
