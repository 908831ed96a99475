// Windows' message boxes and check boxes as a user sees them, read from their windows.
#include "language/NativeBox.h"
#include "support/DialogBoxes.h"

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
    found.box = dialog_boxes::Shown();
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
    const HWND found = dialog_boxes::Shown();
    if (!found)
        return;
    chooser.rightToLeft = (GetWindowLongW(found, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    chooser.title = wxString(TextOf(found)).utf8_string();
    chooser.seen = true;
    PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
}

// Windows labels buttons as the toolkit does, "&" before the mnemonic.
std::string NativeButtonLabel(const wxString& label) { return label.utf8_string(); }

// A window laid out right to left, and every control in it, is mirrored by the system: the check
// box's box is drawn on its right.
bool ShowsItsBoxOnTheRight(wxCheckBox& checkBox)
{
    return (GetWindowLongW(static_cast<HWND>(checkBox.GetHWND()), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}
