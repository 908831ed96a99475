// The order in which gettext, and so GTK and every other program on the desktop, takes the
// languages the environment names.
#pragma once

#include <wx/string.h>

#include <vector>

namespace platform::native {

// The messages locale is LC_ALL's, else LC_MESSAGES', else LANG's (the first that is set and not
// empty). Where it is "C" or "POSIX" (exactly), or "C.UTF-8" for a C library that takes it for C, the
// answer is that locale alone, and English is spoken; otherwise LANGUAGE's list when it names any,
// else the messages locale. Arguments are the variables' values, null when unset.
std::vector<wxString> GettextLanguageOrder(const char* lcAll, const char* lcMessages, const char* lang,
                                           const char* language, bool cUtf8IsC);

// Whether this system's gettext ignores LANGUAGE under C.UTF-8 as under C: glibc does from 2.39
// (Debian 13), and read LANGUAGE there before (Debian 12).
bool GettextTakesCUtf8ForC();

}  // namespace platform::native
