// Message boxes size themselves to their text, and the native box breaks lines only at spaces: a
// long path or title would make a box wider than the screen, with its button out of reach.
#pragma once

#include <wx/string.h>

// At most this many columns a line; a wide (East Asian) character takes two.
constexpr int MessageLineColumns = 50;
// At most this many lines.
constexpr int MessageMaxLines = 20;

// The text broken into lines of at most MessageLineColumns columns, at spaces where it can and
// inside a word longer than a line; text longer than MessageMaxLines lines is cut after them and
// ends in an ellipsis, so its start, which names the problem, stays.
wxString FitForMessageBox(const wxString& text);
