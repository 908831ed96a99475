// The real dialog on Windows (under Wine in CI), with the stand-in program as the downloader and the
// file manager: what the downloader receives by either parser, the input errors, the busy dialog and
// its moving gauge, the file manager after the download, and the failure boxes.
#include "support/DialogFixture.h"
#include "support/StandInsWindows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using DialogWindows = DialogTest;

TEST_F(DialogWindows, HandsTheFolderAndAddressToTheDownloaderUnchanged)
{
    TempDir root;
    const std::string folders[] = {
        root.MakeFolder("My Videos"),
        root.MakeFolder("100% it's ^&; [x]"),  // Windows allows no '|' in a name
        root.MakeFolder("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"),
        root.Path() + "\\typed, not there",
        root.MakeFolder("ends in a backslash") + "\\",
    };
    const std::string addresses[] = {
        "abcd",
        "    ",
        "-x --exec=calc.exe",
        "https://example.org/a b?x=\"1\"&y=%PATH%^|z",
        "C:\\trailing\\",
        "a\\\"b \"c\"",
        "tab\tin \xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
    };
    for (const std::string& folder : folders) {
        for (const std::string& address : addresses) {
            SCOPED_TRACE(folder + " | " + address);
            StandInsWindows standIns;
            SetFolder(folder);
            SetAddress(address);
            ClickDownload();
            EXPECT_EQ(standIns.CrtArguments(), ExpectedDownloaderArguments(folder, address));
            EXPECT_EQ(standIns.ShellArguments(), ExpectedDownloaderArguments(folder, address));
            EXPECT_TRUE(messageBoxes.Shown().empty()) << messageBoxes.Texts()[0];
            EXPECT_TRUE(ShowsNormalLayout());
        }
    }
}

TEST_F(DialogWindows, RefusesMissingInputWithAnErrorBoxAndRunsNothing)
{
    StandInsWindows standIns;
    ExpectMissingInputRefused("C:\\");
    EXPECT_FALSE(standIns.Ran());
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
    const bool clicksArrive = WaitUntil([&] { return dialog->OpenFolderCheckBox->IsChecked(); }, 1000);
    dialog->OpenFolderCheckBox->SetValue(false);
    typeIntoTheAddress();
    const bool keysArrive = WaitUntil([&] { return !dialog->UrlText->GetValue().empty(); }, 1000);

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

    if (clicksArrive)
        EXPECT_FALSE(dialog->OpenFolderCheckBox->IsChecked());
    else
        std::printf("note: simulated clicks reach no window on this display; the click check was skipped\n");
    if (keysArrive)
        EXPECT_EQ(dialog->UrlText->GetValue(), "abcd");
    else
        std::printf("note: simulated keys reach no window on this display; the typing check was skipped\n");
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
    const auto close = RunLater(800, [&] { dialog->Close(); });
    ClickDownload();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(standIns.Events(), std::vector<std::string>{"youtube-dl started"}) << "ended, not finished";
    EXPECT_TRUE(WaitUntil([&] { return !dialog->IsShown(); })) << "the dialog closed";
}

TEST_F(DialogWindows, OpensTheFolderInExplorerOnlyWhenTickedAndOnlyAfterTheDownloaderEnded)
{
    TempDir root;
    const std::string folder = root.MakeFolder("My Videos");
    SetFolder(folder);
    SetAddress("abcd");
    {
        StandInsWindows standIns;
        ClickDownload();
        Settle(300);
        EXPECT_FALSE(standIns.Ran("explorer"));
    }
    for (unsigned long exitStatus : {0ul, 1ul}) {
        SCOPED_TRACE(exitStatus);
        StandInsWindows standIns;
        standIns.SleepMs(300);
        standIns.ExitWith(exitStatus);
        dialog->OpenFolderCheckBox->SetValue(true);
        messageBoxes.Clear();
        ClickDownload();
        ASSERT_TRUE(WaitUntil([&] {
            const auto events = standIns.Events();
            return !events.empty() && events.back() == "explorer ended";
        }));
        // After a failure the downloader is asked its version too, before the folder opens.
        std::vector<std::string> expected{"youtube-dl started", "youtube-dl ended"};
        if (exitStatus != 0)
            expected.insert(expected.end(), {"youtube-dl started", "youtube-dl ended"});
        expected.insert(expected.end(), {"explorer started", "explorer ended"});
        EXPECT_EQ(standIns.Events(), expected);
        EXPECT_EQ(standIns.CrtArguments("explorer"), std::vector<std::string>{folder});
        EXPECT_TRUE(ShowsNormalLayout());
    }
}

TEST_F(DialogWindows, ShowsTheDownloadersReasonOrWhyNothingCouldStart)
{
    SetFolder("C:\\");
    SetAddress("abcd");
    {
        StandInsWindows standIns;
        standIns.ExitWith(1);
        standIns.WriteToStandardError("[generic] x\r\nERROR: Unsupported URL: abcd\r\n");
        ClickDownload();
        EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{"Error: Download failed: ERROR: Unsupported URL: abcd"});
        EXPECT_TRUE(ShowsNormalLayout());
    }
    {
        StandInsWindows::Setup nothing;
        nothing.names = {};
        nothing.systemFoldersOnPath = false;
        StandInsWindows none(nothing);
        messageBoxes.Clear();
        ClickDownload();
        ASSERT_EQ(messageBoxes.Shown().size(), 1u);
        EXPECT_EQ(messageBoxes.Shown()[0].caption, "Error");
        EXPECT_EQ(messageBoxes.Shown()[0].message.rfind("Execution of command 'youtube-dl.exe' failed (error 2: ", 0), 0u)
            << messageBoxes.Shown()[0].message;
        EXPECT_TRUE(ShowsNormalLayout());
    }
    {
        StandInsWindows standIns;
        TempDir root;
        const std::string missing = root.Path() + "\\typed, not there";
        SetFolder(missing);
        dialog->OpenFolderCheckBox->SetValue(true);
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_TRUE(standIns.Ran());
        EXPECT_FALSE(standIns.Ran("explorer"));
        ASSERT_EQ(messageBoxes.Shown().size(), 1u);
        // The box breaks the long path to fit the screen; the command and the error code stay whole.
        const std::string& message = messageBoxes.Shown()[0].message;
        EXPECT_EQ(message.rfind("Execution of command 'explorer C:\\", 0), 0u) << message;
        EXPECT_NE(message.find("' failed (error 2: "), std::string::npos) << message;
    }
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

// The message box this process shows, or nullptr.
HWND QuestionBox()
{
    struct Search {
        HWND box = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t kind[16] = L"";
            GetClassNameW(window, kind, 16);
            if (owner != GetCurrentProcessId() || !IsWindowVisible(window) || std::wcscmp(kind, L"#32770") != 0)
                return TRUE;
            reinterpret_cast<Search*>(data)->box = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.box;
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
    std::vector<std::string> steps;
    std::thread user([&] {
        // N answers No, and the download goes on; Alt+F4 asks again; Tab moves from No to Yes,
        // Enter answers Yes.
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
    });
    const auto close = RunLater(800, [&] { dialog->Close(); });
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
    const auto logOff = RunLater(800, [&] {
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

}  // namespace
