// The desktop's side of the platform layer: what the program inherits from its launcher and what
// screen readers learn of the window.
#include "platform/Platform.h"

#include <wx/window.h>

#include <gtk/gtk.h>

#include <csignal>

namespace platform {

// A launcher may have left SIGCHLD ignored, and the kernel would then collect this program's
// children itself, so that how they ended could never be learned.
void SetUpAtStartUp()
{
    (void)signal(SIGCHLD, SIG_DFL);  // a valid signal: cannot fail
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
