// The desktop's side of the platform layer: what the program inherits from its launcher, the window
// icons and what screen readers learn of the window.
#include "platform/Platform.h"

#include "platform/EmbeddedIcons.h"
#include "platform/posix/IconPixels.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef None  // X11's, which would stand for the program's own names

#include <csignal>
#include <vector>

namespace platform {

// A launcher may have left SIGCHLD ignored, and the kernel would then collect this program's
// children itself, so that how they ended could never be learned.
void SetUpAtStartUp()
{
    (void)signal(SIGCHLD, SIG_DFL);  // a valid signal: cannot fail
}

namespace {

// The X property of the icon's every size, smallest first; empty when the program's icons cannot be
// read, and the window then shows the desktop's default.
std::vector<unsigned long> IconProperty()
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < EmbeddedApplicationIconCount; ++i)
        if (const auto size = posix::PngSize(EmbeddedApplicationIcons[i].data, EmbeddedApplicationIcons[i].size))
            length += 2 + size->first * size->second;
    // Reserved at once in its whole size (197 KB), which leaves no smaller buffers behind in the
    // heap and, at start-up, goes straight back to the system when freed.
    std::vector<unsigned long> property;
    property.reserve(length);
    for (std::size_t i = 0; i < EmbeddedApplicationIconCount; ++i)
        if (!posix::AppendIconPixels(EmbeddedApplicationIcons[i].data, EmbeddedApplicationIcons[i].size, property))
            return {};
    return property;
}

void GiveIcon(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window || !GDK_IS_X11_WINDOW(window))
        return;
    const std::vector<unsigned long> property = IconProperty();
    if (property.empty())
        return;
    Display* display = GDK_WINDOW_XDISPLAY(window);
    // From GDK's table of the atoms it knows: the X server is asked once at most.
    const Atom name = gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "_NET_WM_ICON");
    XChangeProperty(display, GDK_WINDOW_XID(window), name, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(property.data()), static_cast<int>(property.size()));
}

// Runs after GTK's own handler, which clears the icon of a window that has none of GTK's.
gboolean OnRealized(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
    if (GTK_IS_WINDOW(widget) && gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL)
        GiveIcon(widget);
    return TRUE;  // stays for the windows to come
}

}  // namespace

// On Linux the icon comes with the program itself rather than from the icon theme, so that a build
// that was never installed shows it too. It is written straight into each window's X property as
// its window is made, and GTK is given none: through GTK it would cost about 0.7 MiB and 1.5 ms at
// every start (the toolkit's PNG decoder, a bitmap and a pixbuf kept for each size, and the X
// pixmap GDK draws of one size for window managers from before the property). Every top-level
// window of the program's gets it, as each did from its parent through GTK: the message boxes and
// the folder chooser too. A Wayland desktop takes the icon from the menu entry instead.
void ShowTheProgramsIcon(wxTopLevelWindow& window)
{
    static const gulong hook = g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, OnRealized,
                                                          nullptr, nullptr);
    (void)hook;
    if (GtkWidget* widget = window.GetHandle(); widget && gtk_widget_get_realized(widget))
        GiveIcon(widget);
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

void SetAccessibleDescription(wxWindow& control, const wxString& description)
{
    GtkWidget* widget = control.GetHandle();
    if (!widget)
        return;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        atk_object_set_description(accessible, description.utf8_str());
}

namespace {

const char BusyKey[] = "brindlewood-busy";
AtkStateSet* (*statesWithoutBusy)(AtkObject*) = nullptr;

AtkStateSet* StatesWithBusy(AtkObject* accessible)
{
    AtkStateSet* states = statesWithoutBusy(accessible);
    if (g_object_get_data(G_OBJECT(accessible), BusyKey))
        atk_state_set_add_state(states, ATK_STATE_BUSY);
    return states;
}

}  // namespace

// GTK computes a window's states afresh at every question, from the widget, and has none for busy: the
// states of the window's kind of accessible object gain it for a window marked busy here, so that a
// screen reader that asks learns it as one that listens does.
void SetBusyForScreenReaders(wxWindow& window, bool busy)
{
    GtkWidget* widget = window.GetHandle();
    AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    if (!accessible)
        return;
    AtkObjectClass* kind = ATK_OBJECT_GET_CLASS(accessible);
    if (kind->ref_state_set != StatesWithBusy) {
        statesWithoutBusy = kind->ref_state_set;
        kind->ref_state_set = StatesWithBusy;
    }
    g_object_set_data(G_OBJECT(accessible), BusyKey, busy ? accessible : nullptr);
    atk_object_notify_state_change(accessible, ATK_STATE_BUSY, busy ? TRUE : FALSE);
}

}  // namespace platform
