// For tests on Windows: the desktop's programs replaced by stand-ins.
#pragma once

#include <wx/string.h>

namespace platform::native {

// The program OpenFolder starts in place of the system's explorer.exe; empty for the system's own.
void UseFileManagerForTests(const wxString& program);

}  // namespace platform::native
