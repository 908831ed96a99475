// How GTK's message boxes show their text, and how screen readers name them.
#include "platform/Platform.h"

#include <wx/dcscreen.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <string>

namespace platform {

namespace {

// GTK's message box breaks its text at spaces into lines of at most fifty average characters.
constexpr int BoxLineCharacters = 50;

// The toolkit makes the GTK box only once it is shown, and GTK names it by its kind as it is made:
// the name is set as the box is shown.
gboolean NameByCaption(GSignalInvocationHint*, guint, const GValue* values, gpointer caption)
{
    auto* shown = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (GTK_IS_MESSAGE_DIALOG(shown))
        if (AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(shown)))
            atk_object_set_name(accessible, static_cast<const std::string*>(caption)->c_str());
    return TRUE;
}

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

int ShowMessageBox(wxMessageDialog& box)
{
    const std::string caption = box.GetCaption().utf8_string();
    const guint shown = g_signal_lookup("show", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(shown, 0, NameByCaption, const_cast<std::string*>(&caption),
                                                   nullptr);
    const int answer = box.ShowModal();
    g_signal_remove_emission_hook(shown, hook);
    return answer;
}

}  // namespace platform
