// On Windows the icon is the program's own icon group "AAAA", compiled in with its resources; the
// system picks the size each place needs from it. A program built without it (a test) keeps the
// system's default icon.
#include "platform/Platform.h"

#include <windows.h>

namespace platform {

wxIconBundle ApplicationIcons()
{
    const HMODULE program = GetModuleHandleW(nullptr);
    if (!FindResourceW(program, L"AAAA", MAKEINTRESOURCEW(14)))  // RT_GROUP_ICON
        return wxIconBundle();
    return wxIconBundle(wxT("AAAA"), program);
}

}  // namespace platform
