// The system's own message box and check box as a user sees them, read the way each system shows
// them: NativeBoxGtk.cpp on Linux, NativeBoxWindows.cpp on Windows.
#pragma once

#include <wx/checkbox.h>
#include <wx/string.h>

#include <string>
#include <vector>

// A message box on screen: its text, its buttons' labels, its direction.
struct NativeBox {
    std::string text;
    std::vector<std::string> buttons;
    bool rightToLeft = false;
    bool showsTheErrorIcon = false;
    bool seen = false;
    std::string title;                      // the window's title
    std::vector<std::string> columnTitles;  // a folder chooser's file list, where it shows them
};

// Reads the message box on screen, if one is shown yet, and answers it with its first button.
void ReadAndAnswerTheBox(NativeBox& box);

// Reads the folder chooser on screen, if one is shown yet, and cancels it: `seen`, `rightToLeft`,
// `title` and, where the system's chooser has them, the titles of its file list's columns.
void ReadAndCancelTheFolderChooser(NativeBox& chooser);

// A button's label as the system is given it, from the toolkit's label with "&" before its mnemonic.
std::string NativeButtonLabel(const wxString& label);

// True when the check box shows its box on the right of its label, as a right-to-left one does.
bool ShowsItsBoxOnTheRight(wxCheckBox& checkBox);
