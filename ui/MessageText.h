// Message boxes size themselves to their text, and the native box breaks lines only at spaces: a
// long path or title would make a box wider than the screen, with its button out of reach.
#pragma once

#include <wx/intl.h>
#include <wx/string.h>

#include <functional>

// At most this many lines.
constexpr int MessageMaxLines = 20;

// A path, an address, a command or the downloader's own words as it stands in a translated sentence:
// in a language written right to left, between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so
// that it keeps its own direction and the sentence keeps its order around it ("/tmp/x" never shows as
// "tmp/x/", a colon of the downloader's never jumps to the line's other end). Left to right it is
// returned as it is: a Latin path reads in order there, and those texts stay exactly as they were.
wxString Isolated(const wxString& text, wxLayoutDirection direction);
// The same in the direction of the program's language (ChosenLayoutDirection).
wxString Isolated(const wxString& text);

// How wide a piece of text is: a character, or a pair of UTF-16 units that make one.
using TextWidth = std::function<int(const wxString&)>;

// The text broken into lines at most `maxWidth` wide as `width` measures them, at spaces where it can
// and inside a word longer than a line; a character wider than a line still gets a line of its own.
// A first paragraph with a blank line after it is broken at `headingWidth` instead: where it then
// takes one line, some boxes show it as a larger heading. Text longer than MessageMaxLines lines is
// cut after them and ends in an ellipsis, so its start, which names the problem, stays. A closing
// paragraph of up to a quarter of those lines (a remedy after a long reason) stays whole after the
// cut. A box takes each line's direction from its first letter (GTK's inside an isolate too): an
// isolate a line break falls into is closed before it and reopened after it, and a line that would
// not start in its paragraph's direction (found as Unicode finds it, outside isolates) starts with
// the paragraph's mark (RIGHT-TO-LEFT MARK or LEFT-TO-RIGHT MARK).
wxString FitForMessageBox(const wxString& text, const TextWidth& width, int maxWidth, int headingWidth);
