// GTK's message boxes and check boxes as a user sees them.
#include "language/NativeBox.h"

#include <gtk/gtk.h>

// When no visible message box is found, the argument is left untouched: `seen` stays false and the
// caller can try again later. Button labels are appended, so the caller passes a fresh box.
void ReadAndAnswerTheBox(NativeBox& box)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        auto* widget = GTK_WIDGET(item->data);
        if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_visible(widget))
            continue;
        gchar* text = nullptr;
        // Reading a string property hands over a copy, which has to be freed here.
        g_object_get(widget, "text", &text, nullptr);
        box.text = text ? text : "";
        g_free(text);
        box.rightToLeft = gtk_widget_get_direction(widget) == GTK_TEXT_DIR_RTL;
        GtkMessageType kind = GTK_MESSAGE_OTHER;
        g_object_get(widget, "message-type", &kind, nullptr);
        box.showsTheErrorIcon = kind == GTK_MESSAGE_ERROR;
        int firstResponse = GTK_RESPONSE_NONE;
        // Buttons are looked up by response, so their labels come in this order and not as laid
        // out on screen. A box with Yes and No lists Yes first and is answered with it.
        for (int response : {GTK_RESPONSE_OK, GTK_RESPONSE_YES, GTK_RESPONSE_NO, GTK_RESPONSE_CANCEL}) {
            GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), response);
            if (!button)
                continue;
            box.buttons.push_back(gtk_button_get_label(GTK_BUTTON(button)));
            if (firstResponse == GTK_RESPONSE_NONE)
                firstResponse = response;
        }
        box.seen = true;
        // Answering can end the box's modal loop and destroy the widget, so everything is read
        // beforehand and the loop is left right after.
        gtk_dialog_response(GTK_DIALOG(widget), firstResponse);
        break;
    }
    // Frees the list alone; the windows in it belong to GTK.
    g_list_free(windows);
}

namespace {

// The titles of the columns of every tree view inside `widget`, in order.
void ReadColumnTitles(GtkWidget* widget, std::vector<std::string>& titles)
{
    if (GTK_IS_TREE_VIEW(widget)) {
        for (guint i = 0;
             GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(widget), static_cast<gint>(i)); ++i)
            if (const gchar* title = gtk_tree_view_column_get_title(column))
                titles.emplace_back(title);
        return;
    }
    if (!GTK_IS_CONTAINER(widget))
        return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child; child = child->next)
        ReadColumnTitles(GTK_WIDGET(child->data), titles);
    g_list_free(children);
}

}  // namespace

void ReadAndCancelTheFolderChooser(NativeBox& chooser)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        auto* widget = GTK_WIDGET(item->data);
        if (!GTK_IS_FILE_CHOOSER_DIALOG(widget) || !gtk_widget_get_visible(widget))
            continue;
        chooser.rightToLeft = gtk_widget_get_direction(widget) == GTK_TEXT_DIR_RTL;
        const gchar* title = gtk_window_get_title(GTK_WINDOW(widget));
        chooser.title = title ? title : "";
        ReadColumnTitles(widget, chooser.columnTitles);
        chooser.seen = true;
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        break;
    }
    g_list_free(windows);
}

// GTK marks the mnemonic with "_" where the toolkit writes "&".
std::string NativeButtonLabel(const wxString& label)
{
    // "&OK" becomes "_OK", and "A && B_c" becomes "A & B__c": a literal underscore is doubled so
    // that GTK does not take it for a mnemonic.
    wxString gtk;
    for (wxString::const_iterator c = label.begin(); c != label.end(); ++c) {
        if (*c == wxT('_'))
            gtk += wxT("__");
        else if (*c == wxT('&') && c + 1 != label.end() && *(c + 1) == wxT('&'))
            gtk += *++c;
        else
            gtk += *c == wxT('&') ? wxUniChar(wxT('_')) : wxUniChar(*c);
    }
    return gtk.utf8_string();
}

// GTK lays a right-to-left check box's label out from its right edge, after the box.
bool ShowsItsBoxOnTheRight(wxCheckBox& checkBox)
{
    GtkWidget* widget = checkBox.m_widget;
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
    GtkAllocation whole, text;
    gtk_widget_get_allocation(widget, &whole);
    gtk_widget_get_allocation(label, &text);
    // Compares the free room on either side of the label, since the box takes up the larger one.
    // In a control 100 wide, a label 70 wide starting at 24 leaves 24 and 6, so the box is on the
    // left; starting at 6 it leaves 6 and 24, so it is on the right.
    const int roomLeft = text.x - whole.x, roomRight = whole.x + whole.width - (text.x + text.width);
    return roomRight > roomLeft;
}
