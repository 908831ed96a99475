// GTK publishes each widget to screen readers through its ATK object; the name is set there.
#include "platform/AccessibleName.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace platform {

void SetAccessibleName(wxWindow& control, const wxString& name)
{
    GtkWidget* widget = control.GetHandle();
    if (!widget)
        return;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        atk_object_set_name(accessible, name.utf8_str());
}

}  // namespace platform
