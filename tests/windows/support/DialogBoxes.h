// Finding the system's dialog windows this process shows over the program's window (message boxes,
// the folder chooser), and their buttons, as the Windows tests read and answer them.
#pragma once

#include <windows.h>

#include <cwchar>

namespace dialog_boxes {

// True for a dialog window the toolkit made, such as the program's own window. The toolkit's dialogs
// are of the system's dialog class too, but their dialog procedure lives in this program; a box's or
// a chooser's lives in a system library. Safe on any thread, unlike asking the toolkit.
inline bool MadeByTheToolkit(HWND window)
{
    const auto procedure = reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(window, DWLP_DLGPROC));
    HMODULE module = nullptr;
    return procedure
           && GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 procedure, &module)
           && module == GetModuleHandleW(nullptr);
}

// A visible dialog window of this process that the system shows (a message box, the folder chooser),
// or nullptr.
inline HWND Shown()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t kind[16] = L"";
            GetClassNameW(window, kind, 16);
            if (owner != GetCurrentProcessId() || !IsWindowVisible(window) || std::wcscmp(kind, L"#32770") != 0
                || MadeByTheToolkit(window))
                return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The box's first visible button, or nullptr while it has none yet.
inline HWND FirstButton(HWND box)
{
    HWND found = nullptr;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t kind[16] = L"";
            GetClassNameW(child, kind, 16);
            if (_wcsicmp(kind, L"Button") != 0 || !IsWindowVisible(child))
                return TRUE;
            *reinterpret_cast<HWND*>(data) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace dialog_boxes
