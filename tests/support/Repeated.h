// Long test texts: a piece written out many times.
#pragma once

#include <wx/string.h>

wxString Repeated(const wxString& piece, int times);
