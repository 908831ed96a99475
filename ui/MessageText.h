// Message boxes size themselves to their text, and the native box breaks lines only at spaces: a
// long path or title would make a box wider than the screen, with its button out of reach.
#pragma once

#include <wx/string.h>

#include <functional>

// At most this many columns a line; a wide (East Asian) character takes two.
constexpr int MessageLineColumns = 50;
// At most this many lines.
constexpr int MessageMaxLines = 20;

// The text broken into lines of at most MessageLineColumns columns, at spaces where it can and
// inside a word longer than a line; text longer than MessageMaxLines lines is cut after them and
// ends in an ellipsis, so its start, which names the problem, stays. A closing paragraph of up to a
// quarter of those lines (a remedy after a long reason) stays whole after the cut.
wxString FitForMessageBox(const wxString& text);

// How wide a piece of text is: a character, or a pair of UTF-16 units that make one.
using TextWidth = std::function<int(const wxString&)>;

// The same, with lines at most `maxWidth` wide as `width` measures them; a character wider than
// a line still gets a line of its own. A first paragraph with a blank line after it is broken at
// `headingWidth` instead: where it then takes one line, some boxes show it as a larger heading.
wxString FitForMessageBox(const wxString& text, const TextWidth& width, int maxWidth, int headingWidth);
