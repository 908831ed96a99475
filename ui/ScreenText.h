// Message text as wide as the screen that shows it allows: lines are measured in the font the boxes
// use, so large text and wide letters get shorter lines.
#pragma once

#include <wx/string.h>

// The text fitted for a message box, its lines at most as wide as fifty average characters and half
// the screen, whichever is less.
wxString FitForScreen(const wxString& text);
