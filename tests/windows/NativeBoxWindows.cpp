// Windows' message boxes and check boxes as a user sees them, read from their windows.
#include "language/NativeBox.h"

#include <windows.h>

#include <cwchar>

namespace {

std::wstring TextOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

struct Found {
    HWND box = nullptr;
    std::wstring text;
    std::vector<HWND> buttons;
    bool errorIcon = false;
};

// A visible dialog window of this process: the box the dialog shows over itself.
BOOL CALLBACK FindTheBox(HWND window, LPARAM data)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t kind[16] = L"";
    GetClassNameW(window, kind, 16);
    if (owner != GetCurrentProcessId() || !IsWindowVisible(window) || std::wcscmp(kind, L"#32770") != 0)
        return TRUE;
    reinterpret_cast<Found*>(data)->box = window;
    return FALSE;
}

// The box's texts, a heading's included, in order, and its buttons.
BOOL CALLBACK ReadAPart(HWND child, LPARAM data)
{
    auto& found = *reinterpret_cast<Found*>(data);
    wchar_t kind[16] = L"";
    GetClassNameW(child, kind, 16);
    if (!IsWindowVisible(child))
        return TRUE;
    // The system's error icon is one shared icon, the same for every window that shows it.
    if (_wcsicmp(kind, L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        found.errorIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0))
                          == LoadIconW(nullptr, IDI_ERROR);
    else if (_wcsicmp(kind, L"Static") == 0 && GetWindowTextLengthW(child) > 0)
        found.text += (found.text.empty() ? L"" : L"\n") + TextOf(child);
    else if (_wcsicmp(kind, L"Button") == 0)
        found.buttons.push_back(child);
    return TRUE;
}

}  // namespace

void ReadAndAnswerTheBox(NativeBox& box)
{
    Found found;
    EnumWindows(FindTheBox, reinterpret_cast<LPARAM>(&found));
    if (!found.box)
        return;
    EnumChildWindows(found.box, ReadAPart, reinterpret_cast<LPARAM>(&found));
    // The box is shown while it is still being made: read once it has its text and its buttons.
    if (found.buttons.empty() || found.text.empty())
        return;
    box.text = wxString(found.text).utf8_string();
    for (HWND button : found.buttons)
        box.buttons.push_back(wxString(TextOf(button)).utf8_string());
    box.rightToLeft = (GetWindowLongW(found.box, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    box.showsTheErrorIcon = found.errorIcon;
    box.seen = true;
    PostMessageW(found.buttons.front(), BM_CLICK, 0, 0);
}

// The folder chooser is a dialog window of this process too.
void ReadAndCancelTheFolderChooser(NativeBox& chooser)
{
    Found found;
    EnumWindows(FindTheBox, reinterpret_cast<LPARAM>(&found));
    if (!found.box)
        return;
    chooser.rightToLeft = (GetWindowLongW(found.box, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    chooser.seen = true;
    PostMessageW(found.box, WM_COMMAND, IDCANCEL, 0);
}

// Windows labels buttons as the toolkit does, "&" before the mnemonic.
std::string NativeButtonLabel(const wxString& label) { return label.utf8_string(); }

// A window laid out right to left, and every control in it, is mirrored by the system: the check
// box's box is drawn on its right.
bool ShowsItsBoxOnTheRight(wxCheckBox& checkBox)
{
    return (GetWindowLongW(static_cast<HWND>(checkBox.GetHWND()), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}
