// What a user reads on the screen, for the installer's checks: every visible top-level window with
// its visible controls, each with its text as the window gives it (WM_GETTEXT), and a press on a
// button of the window that takes input now (a message box, or the installer while none is up).
// Usage: window_texts dump OUTPUT    one line a window or control, in UTF-8:
//                                    top-level windows as "window CLASS: TEXT", their controls
//                                    indented, as "control ID CLASS: TEXT"
//        window_texts press ID       exit status 0 once a button with that id was pressed, 1 when
//                                    no window that takes input has one
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring TextOf(HWND window)
{
    // WM_GETTEXT, not GetWindowText: the latter does not ask the controls of another process.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = L"";
    GetClassNameW(window, name, 128);
    return name;
}

std::vector<HWND> VisibleTopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM found) {
            if (IsWindowVisible(window)) {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> VisibleControls(HWND window)
{
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND control, LPARAM found) {
            if (IsWindowVisible(control)) {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(control);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

std::string Utf8(const std::wstring& text)
{
    std::string bytes(text.size() * 4, '\0');
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                         static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(static_cast<size_t>(size));
    // One line a text: a message box's line breaks become spaces.
    for (auto& byte : bytes) {
        if (byte == '\r' || byte == '\n') {
            byte = ' ';
        }
    }
    return bytes;
}

int Dump(const wchar_t* path)
{
    FILE* output = _wfopen(path, L"wb");
    if (output == nullptr) {
        return 2;
    }
    for (HWND window : VisibleTopLevelWindows()) {
        std::fprintf(output, "window %s: %s\n", Utf8(ClassOf(window)).c_str(), Utf8(TextOf(window)).c_str());
        for (HWND control : VisibleControls(window)) {
            std::fprintf(output, "  control %d %s: %s\n", GetDlgCtrlID(control), Utf8(ClassOf(control)).c_str(),
                         Utf8(TextOf(control)).c_str());
        }
    }
    return std::fclose(output) == 0 ? 0 : 2;
}

// As a click on the button does: the dialog gets the button's command.
int Press(int id)
{
    for (HWND window : VisibleTopLevelWindows()) {
        HWND button = GetDlgItem(window, id);
        if (IsWindowEnabled(window) && button != nullptr && IsWindowVisible(button) && IsWindowEnabled(button)) {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return 0;
        }
    }
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"dump") == 0) {
        return Dump(argv[2]);
    }
    if (argc == 3 && std::wcscmp(argv[1], L"press") == 0) {
        return Press(_wtoi(argv[2]));
    }
    std::fputs("usage: window_texts dump OUTPUT | press ID\n", stderr);
    return 2;
}
