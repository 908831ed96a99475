// The real dialog on Windows (under Wine in CI), with the stand-in program as the downloader and the
// file manager: what only Windows has (its folder names, its session's end, its display scales), the
// busy dialog and its moving gauge, and the close question. The cases that hold on Linux too are in
// tests/dialog/DownloadActionTest.cpp.
#include "support/DialogFixture.h"
#include "support/DialogBoxes.h"
#include "support/StandInsWindows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>
#include <string>
#include <memory>
#include <functional>

namespace {

using DialogWindows = DialogTest;

// Runs `action` from the event loop running then, once the stand-in downloader has started (at
// most 10 s on): a fixed delay lets a loaded machine close the dialog before the downloader
// started, and the test then reads a stop that never happened.
std::unique_ptr<wxTimer> RunOnceStarted(const StandInsWindows& standIns, std::function<void()> action)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    return RunOnceTrue(
        [&standIns, deadline] {
            const std::vector<std::string> events = standIns.Events();
            return std::find(events.begin(), events.end(), "youtube-dl started") != events.end()
                   || std::chrono::steady_clock::now() >= deadline;
        },
        std::move(action));
}

// The screen as the toolkit reads it, a pixel's red, green and blue in one number.
std::vector<std::uint32_t> CaptureOnScreen(const wxRect& onScreen)
{
    wxBitmap bitmap(onScreen.width, onScreen.height);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, onScreen.width, onScreen.height, &screen, onScreen.x, onScreen.y);
    }
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* rgb = image.GetData();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(onScreen.width) * onScreen.height);
    for (std::size_t i = 0; i < pixels.size(); ++i, rgb += 3)
        pixels[i] = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    return pixels;
}

// Waits in an event loop of its own, as the program waits for its user, until `condition` holds or
// `timeoutMs` have passed. Wine hands simulated input only to a thread that waits for messages; a
// yield only looks, so input simulated before one never arrives there.
bool WaitInAnEventLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    wxGUIEventLoop loop;
    bool met = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        met = condition();
        if (met || std::chrono::steady_clock::now() > deadline)
            loop.ScheduleExit();
    });
    look.Start(10);
    loop.Run();
    return met;
}

TEST_F(DialogWindows, ShowsTheBusyLayoutWithAMovingGaugeAndIgnoresInputUntilTheEnd)
{
    wxUIActionSimulator simulator;
    auto clickTheCheckBox = [&] {
        const wxRect box = dialog->OpenFolderCheckBox->GetScreenRect();
        simulator.MouseMove(box.GetPosition() + wxSize(8, box.height / 2));
        Settle();
        simulator.MouseClick();
        Settle();
    };
    auto typeIntoTheAddress = [&] {
        dialog->UrlText->SetFocus();
        simulator.Text("typed");
    };
    // First make sure the simulated input does reach an idle dialog.
    dialog->Raise();
    Settle(200);
    clickTheCheckBox();
    ASSERT_TRUE(WaitInAnEventLoopUntil([&] { return dialog->OpenFolderCheckBox->IsChecked(); }, 1000))
        << "simulated clicks do not reach the dialog on this display";
    dialog->OpenFolderCheckBox->SetValue(false);
    typeIntoTheAddress();
    ASSERT_TRUE(WaitInAnEventLoopUntil([&] { return !dialog->UrlText->GetValue().empty(); }, 1000))
        << "simulated keys do not reach the dialog on this display";

    StandInsWindows standIns;
    standIns.SleepMs(3000);
    SetFolder("C:\\");
    SetAddress("abcd");
    const auto tryInputLater = RunLater(2100, [&] {
        clickTheCheckBox();
        typeIntoTheAddress();
        dialog->Close();
        Settle(300);
    });
    ExpectBusyLayoutAndMovingGauge(CaptureOnScreen);

    EXPECT_FALSE(dialog->OpenFolderCheckBox->IsChecked()) << "a click while busy was let through";
    EXPECT_EQ(dialog->UrlText->GetValue(), "abcd") << "keys typed while busy were let through";
    EXPECT_EQ(messageBoxes.Texts(),
              std::vector<std::string>{"Brindlewood: A download is running. Stop it and close Brindlewood?"});
    EXPECT_TRUE(dialog->IsShown()) << "the question was answered No";
    EXPECT_TRUE(ShowsNormalLayout());
    EXPECT_EQ(standIns.Events(), (std::vector<std::string>{"youtube-dl started", "youtube-dl ended"}));
}

TEST_F(DialogWindows, StopsTheDownloaderAndClosesWhenTheUserSaysSo)
{
    StandInsWindows standIns;
    standIns.SleepMs(30000);
    SetFolder("C:\\");
    SetAddress("abcd");
    messageBoxes.AnswerQuestionsWith(wxID_YES);
    const auto start = std::chrono::steady_clock::now();
    const auto close = RunOnceStarted(standIns, [&] { dialog->Close(); });
    ClickDownload();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(standIns.Events(), std::vector<std::string>{"youtube-dl started"}) << "ended, not finished";
    EXPECT_TRUE(WaitUntil([&] { return !dialog->IsShown(); })) << "the dialog closed";
}

// A folder typed but not there: the download runs, and the box names the file manager's command.
TEST_F(DialogWindows, ReportsAFolderTheFileManagerCannotOpen)
{
    SetAddress("abcd");
    StandInsWindows standIns;
    TempDir root;
    const std::string missing = root.Path() + "\\typed, not there";
    SetFolder(missing);
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();
    EXPECT_TRUE(standIns.Ran());
    EXPECT_FALSE(standIns.ExplorerStarted());
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    // The box breaks the long path to fit the screen; the command and the error code stay whole.
    const std::string& message = messageBoxes.Shown()[0].message;
    EXPECT_EQ(message.rfind("Execution of command 'explorer C:\\", 0), 0u) << message;
    EXPECT_NE(message.find("' failed (error 2: "), std::string::npos) << message;
}

TEST_F(DialogWindows, TakesAFolderCopiedAsPathWithoutItsQuotes)
{
    StandInsWindows standIns;
    standIns.LandFile();
    TempDir root;
    const std::string folder = root.MakeFolder("My Videos");
    SetFolder("\"" + folder + "\"");
    SetAddress("abcd");
    ClickDownload();
    EXPECT_TRUE(messageBoxes.Shown().empty()) << messageBoxes.Texts()[0];
    EXPECT_EQ(standIns.CrtArguments(), ExpectedDownloaderArguments(folder, "abcd"));
    EXPECT_TRUE(FileExists(folder + "\\video.mp4"));
}

// Pastes the text into the folder field as Ctrl+V does: from the clipboard into the native field,
// whose change the picker then takes up (and reshapes into its own path).
void PasteIntoTheField(wxTextCtrl& field, const std::string& utf8)
{
    field.Clear();
    const std::wstring text = Wide(utf8);
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    SendMessageW(static_cast<HWND>(field.GetHWND()), WM_PASTE, 0, 0);
    Settle();
    ASSERT_EQ(field.GetValue(), wxString(text)) << "pasted whole";
}

// Started from its shortcut, the program's working folder is where it is installed: what the user
// pastes or types still lands where they meant, and nothing lands there. The stand-in names folders
// as yt-dlp does, with '#' for a dot or blank that ends a name.
TEST_F(DialogWindows, TakesAFolderPastedIntoItsFieldAsTheUserMeantIt)
{
    TempDir root;
    TempDir installed;
    const WorkingFolder here(installed.Path());
    const ScopedVariable profile(L"USERPROFILE", root.Path() + "\\Profile");
    const std::string copied = root.MakeFolder("My Videos");
    std::string longFolder = root.Path() + "\\long";
    while (longFolder.size() < 300)
        longFolder += "\\" + std::string(40, 'd');
    const struct {
        std::string pasted, meant;
    } cases[] = {
        {"\"" + copied + "\"", copied},
        {"%USERPROFILE%\\Videos", root.Path() + "\\Profile\\Videos"},
        {root.Path() + "\\Trail. \\x..", root.Path() + "\\Trail\\x"},
        {longFolder, longFolder},
    };
    dialog->OpenFolderCheckBox->SetValue(true);
    SetAddress("abcd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        StandInsWindows standIns;
        standIns.LandFile();
        PasteIntoTheField(*dialog->FolderPicker->GetTextCtrl(), c.pasted);
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_TRUE(messageBoxes.Shown().empty()) << messageBoxes.Texts()[0];
        EXPECT_TRUE(FileExists(c.meant + "\\video.mp4")) << standIns.CrtArguments().at(4);
        ASSERT_TRUE(WaitUntil([&] { return standIns.ExplorerStarted(); }));
        EXPECT_EQ(standIns.ExplorerArguments(), std::vector<std::string>{c.meant});
    }
    EXPECT_EQ(FilesBelow(installed.Path()), std::vector<std::string>{}) << "nothing lands where it is installed";
}

// The message box this process shows, or nullptr.
HWND QuestionBox() { return dialog_boxes::Shown(); }

// Clicks the box's first button, as a mouse would: whatever it says, the box closes.
void ClickAButtonOf(HWND box)
{
    const HWND button = dialog_boxes::FirstButton(box);
    // A button takes a click only in the active window.
    SetForegroundWindow(box);
    if (button)
        PostMessageW(button, BM_CLICK, 0, 0);
}

bool WaitForQuestion(bool shown)
{
    for (int i = 0; i < 1000; ++i) {
        if ((QuestionBox() != nullptr) == shown)
            return true;
        Sleep(10);
    }
    return false;
}

// Keys pressed together, as the keyboard sends them: Windows passes them through the toolkit's
// keyboard hook before any window sees them.
void Press(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(200);
}

TEST_F(DialogWindows, TheCloseQuestionDuringADownloadAnswersTheKeyboard)
{
    StandInsWindows standIns;
    standIns.SleepMs(30000);
    SetFolder("C:\\");
    SetAddress("abcd");
    messageBoxes.LetQuestionsShow();
    // First make sure that simulated keys reach a question at all here, with no download running.
    bool keysReachAQuestion = false;
    std::thread idleUser([&] {
        if (!WaitForQuestion(true))
            return;
        SetForegroundWindow(QuestionBox());
        Press({'N'});
        keysReachAQuestion = WaitForQuestion(false);
        if (const HWND box = QuestionBox())
            ClickAButtonOf(box);
    });
    wxMessageBox("Do keys reach this question?", "Brindlewood", wxYES_NO);
    idleUser.join();
    messageBoxes.Clear();
    ASSERT_TRUE(keysReachAQuestion) << "simulated keys do not reach a message box on this display";

    std::vector<std::string> steps;
    std::thread user([&] {
        // N answers No, and the download goes on; Alt+F4 asks again; Tab moves from No to Yes,
        // Enter answers Yes.
        [&] {
            if (!WaitForQuestion(true))
                return;
            steps.push_back("asked");
            SetForegroundWindow(QuestionBox());
            Press({'N'});
            if (!WaitForQuestion(false))
                return;
            steps.push_back("answered No");
            Press({VK_MENU, VK_F4});
            if (!WaitForQuestion(true))
                return;
            steps.push_back("asked again");
            SetForegroundWindow(QuestionBox());
            Press({VK_TAB});
            Press({VK_RETURN});
            if (WaitForQuestion(false))
                steps.push_back("answered Yes");
        }();
        // A question the keys did not answer is answered with the mouse, so that the test ends.
        if (const HWND box = QuestionBox())
            ClickAButtonOf(box);
    });
    const auto close = RunOnceStarted(standIns, [&] { dialog->Close(); });
    const auto start = std::chrono::steady_clock::now();
    ClickDownload();
    user.join();
    EXPECT_EQ(steps, (std::vector<std::string>{"asked", "answered No", "asked again", "answered Yes"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(standIns.Events(), std::vector<std::string>{"youtube-dl started"}) << "stopped, not finished";
    EXPECT_TRUE(WaitUntil([&] { return !dialog->IsShown(); })) << "the dialog closed";
}

TEST_F(DialogWindows, StopsTheDownloaderAndEndsWithoutAskingWhenTheSessionEnds)
{
    StandInsWindows standIns;
    standIns.SleepMs(30000);
    SetFolder("C:\\");
    SetAddress("abcd");
    LRESULT mayEnd = FALSE;
    const auto logOff = RunOnceStarted(standIns, [&] {
        const HWND window = static_cast<HWND>(dialog->GetHWND());
        mayEnd = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    });
    const auto start = std::chrono::steady_clock::now();
    ClickDownload();
    EXPECT_TRUE(mayEnd) << "the session may end";
    EXPECT_TRUE(messageBoxes.Shown().empty()) << messageBoxes.Texts()[0];
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(standIns.Events(), std::vector<std::string>{"youtube-dl started"}) << "stopped, not finished";
    EXPECT_TRUE(WaitUntil([&] { return !dialog->IsShown(); })) << "the dialog closed";
}

// The dialog as laid out for a display: every size 1.5 times the 100 % one at 150 %, rounded to
// whole pixels. The suite runs these tests at 100 % and again at 150 % (144 dots per inch).
struct ScaledLayout {
    int dotsPerInch;
    wxSize clientSize;
    wxPoint urlPosition;  // the margin round the column
    int urlWidth, pickerWidth;
    wxSize gaugeSize;
};
const ScaledLayout Layouts[] = {
    {96, {584, 242}, {5, 5}, 570, 264, {179, 27}},
    {144, {876, 363}, {8, 8}, 855, 396, {269, 41}},
};

const ScaledLayout* LayoutFor(int dotsPerInch)
{
    for (const ScaledLayout& layout : Layouts)
        if (layout.dotsPerInch == dotsPerInch)
            return &layout;
    return nullptr;
}

// The display's dots per inch, as a program aware of them is told.
int DisplayDotsPerInch()
{
    const HDC screen = GetDC(nullptr);
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dotsPerInch;
}

using DialogScale = DialogTest;

void ExpectLaidOutFor(const quillonDialog& dialog, const ScaledLayout& expected)
{
    SCOPED_TRACE(std::to_string(expected.dotsPerInch) + " dots per inch");
    EXPECT_EQ(dialog.GetClientSize(), expected.clientSize);
    EXPECT_EQ(dialog.UrlText->GetPosition(), expected.urlPosition);
    EXPECT_EQ(dialog.UrlText->GetSize().x, expected.urlWidth);
    EXPECT_EQ(dialog.FolderPicker->GetSize().x, expected.pickerWidth);
    EXPECT_EQ(dialog.ProgressGauge->GetSize(), expected.gaugeSize);

    // Nothing cut: each control inside the dialog, apart from the others, and at least as large as
    // the toolkit measures its text; each field's line of text inside the field.
    const wxRect client(dialog.GetClientSize());
    const std::vector<wxWindow*> controls{dialog.UrlText, dialog.FolderPicker, dialog.DownloadButton,
                                          dialog.OpenFolderCheckBox, dialog.ProgressGauge};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        wxWindow& control = *controls[i];
        SCOPED_TRACE(control.GetName().utf8_string());
        EXPECT_TRUE(client.Contains(control.GetRect())) << "inside the dialog";
        if (&control != dialog.ProgressGauge) {  // a gauge shows no content that could be cut
            EXPECT_GE(control.GetSize().x, control.GetBestSize().x);
            EXPECT_GE(control.GetSize().y, control.GetBestSize().y);
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(control.GetRect().Intersects(controls[j]->GetRect())) << controls[j]->GetName();
    }
    for (wxTextCtrl* field : {dialog.UrlText, dialog.FolderPicker->GetTextCtrl()}) {
        SCOPED_TRACE(field->GetName().utf8_string());
        const int textHeight = field->GetTextExtent(wxString::FromUTF8("\xc3\x85\xc3\x89gjpqy")).y;
        EXPECT_GE(field->GetClientSize().y, textHeight) << "the line of text inside the field's frame";
    }
}

TEST_F(DialogScale, LaysTheDialogOutForTheDisplaysScale)
{
    const ScaledLayout* expected = LayoutFor(DisplayDotsPerInch());
    ASSERT_NE(expected, nullptr) << "no layout known for " << DisplayDotsPerInch() << " dots per inch";
    ExpectLaidOutFor(*dialog, *expected);
}

// Moved to a display of another scale, a window gets WM_DPICHANGED; the toolkit then gives the
// controls the new display's fonts and sends wxEVT_DPI_CHANGED, to a program aware of each
// display's scale (version 2, as the manifest declares). Wine 8 calls every program aware in the
// first version only, which the toolkit leaves alone, so the test takes the toolkit's step itself:
// to 150 % and back. The window's own scale stays 100 % meanwhile, which some of the toolkit's
// measures follow: they never ask more than the larger layout gives.
TEST_F(DialogScale, LaysTheDialogOutAgainOnADisplayOfAnotherScale)
{
    ASSERT_EQ(DisplayDotsPerInch(), 96) << "the move starts on a display at 100 %";
    int current = 96;
    for (const int dotsPerInch : {144, 96}) {
        const wxRect before = dialog->GetRect();
        dialog->MSWUpdateOnDPIChange(wxSize(current, current), wxSize(dotsPerInch, dotsPerInch));
        current = dotsPerInch;
        Settle(100);
        ExpectLaidOutFor(*dialog, *LayoutFor(dotsPerInch));
        const wxRect after = dialog->GetRect();
        EXPECT_NEAR(after.x + after.width / 2, before.x + before.width / 2, 1) << "the dialog keeps its centre";
        EXPECT_NEAR(after.y + after.height / 2, before.y + before.height / 2, 1) << "the dialog keeps its centre";
    }
}

// At 200 % on a 1280 x 800 screen the dialog is 1174 pixels wide: all of it lies within the work
// area, wherever the system would have put it.
TEST_F(DialogScale, LiesWithinTheWorkAreaOfItsDisplay)
{
    const wxRect area = wxDisplay(dialog).GetClientArea();
    const wxRect shown = dialog->GetScreenRect();
    std::printf("note: the dialog is %dx%d at %d,%d in a work area of %dx%d at %d,%d\n", shown.width, shown.height,
                shown.x, shown.y, area.width, area.height, area.x, area.y);
    EXPECT_TRUE(area.Contains(shown));
}

// A box as the user sees it, read from its windows: its place on the screen, its text, and the
// program's lines that the box broke once more because it found them too wide.
struct ShownBox {
    RECT rect{};
    std::wstring text;
    std::vector<std::wstring> linesBrokenAgain;
};

BOOL CALLBACK ReadTextOfABox(HWND child, LPARAM data)
{
    wchar_t kind[16] = L"";
    GetClassNameW(child, kind, 16);
    const int length = GetWindowTextLengthW(child);
    if (_wcsicmp(kind, L"Static") != 0 || !IsWindowVisible(child) || length == 0)
        return TRUE;
    auto& shown = *reinterpret_cast<ShownBox*>(data);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), length + 1)));
    shown.text += text + L"\n";
    // A static text breaks a line wider than itself at a space, or cuts it.
    RECT client{};
    GetClientRect(child, &client);
    const HDC dc = GetDC(child);
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0)));
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        const std::wstring line = text.substr(start, end - start);
        SIZE size{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
        if (size.cx > client.right)
            shown.linesBrokenAgain.push_back(line);
        start = end + 1;
    }
    SelectObject(dc, before);
    ReleaseDC(child, dc);
    return TRUE;
}

// The program breaks a box's text into lines once, and the box keeps them: the advice on a missing
// downloader (several paragraphs, a heading among them) and a long reason with a long path, on a
// screen of any scale; and the box lies within the work area.
TEST_F(DialogScale, ShowsTheLinesOfItsBoxesAsItBrokeThemWithinTheWorkArea)
{
    StandInsWindows::Setup nothing;
    nothing.names = {};
    nothing.systemFoldersOnPath = false;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<StandInsWindows>()> standIns;
    };
    const Case cases[] = {
        {"the advice on a missing downloader", [&] { return std::make_unique<StandInsWindows>(nothing); }},
        {"a long reason with a long path",
         [] {
             auto standIns = std::make_unique<StandInsWindows>();
             standIns->ExitWith(1);
             standIns->WriteToStandardError(
                 "ERROR: unable to open for writing: [Errno 13] Permission denied: 'C:\\Users\\Public\\Videos\\"
                 + std::string(120, 'v')
                 + ".mp4'; check that the folder may be written to and try again with "
                   "another folder if it may not\r\n");
             return standIns;
         }},
    };
    SetFolder("C:\\");
    SetAddress("abcd");
    messageBoxes.LetBoxesShow();
    const wxRect area = wxDisplay(dialog).GetClientArea();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto standIns = c.standIns();
        // Read on the toolkit's thread, from the box's own message loop, once the box has its parts.
        ShownBox shown;
        bool read = false;
        std::unique_ptr<wxTimer> reader;
        std::function<void()> readTheBox = [&] {
            const HWND box = QuestionBox();
            if (!box || !dialog_boxes::FirstButton(box)) {
                reader = RunLater(50, readTheBox);
                return;
            }
            shown = ShownBox();
            GetWindowRect(box, &shown.rect);
            EnumChildWindows(box, ReadTextOfABox, reinterpret_cast<LPARAM>(&shown));
            if (shown.text.empty()) {  // shown while its parts are still being made
                reader = RunLater(50, readTheBox);
                return;
            }
            read = true;
            ClickAButtonOf(box);
        };
        reader = RunLater(100, readTheBox);
        messageBoxes.Clear();
        ClickDownload();
        ASSERT_TRUE(read);
        ASSERT_EQ(messageBoxes.Shown().size(), 1u);
        const std::string fitted = messageBoxes.Shown()[0].shownText;
        std::printf("note: a box %ldx%ld at %ld,%ld, its text:\n%s\n", shown.rect.right - shown.rect.left,
                    shown.rect.bottom - shown.rect.top, shown.rect.left, shown.rect.top, fitted.c_str());
        EXPECT_GT(std::count(fitted.begin(), fitted.end(), '\n'), 2) << "long enough to be broken into lines";
        EXPECT_FALSE(shown.text.empty()) << "the box's text read from its windows";
        for (const std::wstring& line : shown.linesBrokenAgain)
            ADD_FAILURE() << "broken again by the box: " << wxString(line).utf8_string();
        EXPECT_TRUE(area.Contains(
            wxRect(wxPoint(shown.rect.left, shown.rect.top), wxPoint(shown.rect.right - 1, shown.rect.bottom - 1))))
            << "within the work area";
    }
}

}  // namespace
