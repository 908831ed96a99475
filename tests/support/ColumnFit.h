// Message text fitted by columns instead of a font's pixels, so that the cases can state their lines:
// a wide (East Asian) character takes two columns.
#pragma once

#include <wx/string.h>

// At most this many columns a line.
constexpr int LineColumns = 50;

// FitForMessageBox with lines and a heading of at most LineColumns columns.
wxString FitInColumns(const wxString& text);
