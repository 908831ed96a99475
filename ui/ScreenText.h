// Message text broken into lines once, by the program: the native box breaks lines only at spaces, and
// a line it found too wide would be broken again, leaving ragged lines. Lines are measured in the font
// the boxes use, so large text and wide letters get shorter lines.
#pragma once

#include <wx/string.h>

// The text fitted for a message box, broken into lines that the system's box shows as they are, none
// wider than half the screen.
wxString FitForScreen(const wxString& text);
