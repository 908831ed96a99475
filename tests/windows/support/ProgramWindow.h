// Finding the window a started program shows, for the launcher test and the start-up benchmark:
// a visible top-level window of that process titled "Brindlewood".
#pragma once

#include <windows.h>

#include <cwchar>

namespace program_window {

namespace detail {

struct Search {
    DWORD processId;
    HWND window;
};

inline BOOL CALLBACK Match(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t title[64] = L"";
    GetWindowTextW(window, title, 64);
    if (owner == search->processId && IsWindowVisible(window) && std::wcscmp(title, L"Brindlewood") == 0) {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace detail

// The process's "Brindlewood" window, or nullptr when it shows none yet.
inline HWND Find(DWORD processId)
{
    detail::Search search{processId, nullptr};
    EnumWindows(detail::Match, reinterpret_cast<LPARAM>(&search));
    return search.window;
}

}  // namespace program_window
