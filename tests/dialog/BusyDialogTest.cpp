// The dialog while a (slow) download runs: the busy layout, a gauge that keeps moving on screen,
// input that does nothing until the downloader has ended, and a close request that asks first.
#include "support/DialogFixture.h"
#include "support/Processes.h"
#include "support/StandIns.h"
#include "support/X11Windows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using BusyDialog = DialogTest;

TEST_F(BusyDialog, HidesThePickerAndButtonAndKeepsTheGaugeMovingOnScreen)
{
    StandIns standIns;
    standIns.SleepSeconds(3);
    SetFolder(downloads.Path());
    SetAddress("abcd");
    X11Display display;
    ExpectBusyLayoutAndMovingGauge([&display](const wxRect& onScreen) {
        return display.Capture(onScreen.x, onScreen.y, onScreen.width, onScreen.height);
    });
    EXPECT_TRUE(ShowsNormalLayout());
}

const char StopQuestion[] = "Brindlewood: A download is running. Stop it and close Brindlewood?";

TEST_F(BusyDialog, IgnoresClicksAndKeysAndGoesOnWhenTheCloseQuestionIsAnsweredNo)
{
    wxUIActionSimulator simulator;
    auto clickOn = [&](wxWindow* window) {
        simulator.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        Settle();
        simulator.MouseClick();
        Settle();
    };
    X11Display display;
    const unsigned long window = display.WaitForMappedWindow("Brindlewood", getpid(), 5000);
    ASSERT_NE(window, 0u);
    display.GiveInputFocus(window);
    Settle(200);
    // First make sure the simulated input does reach an idle dialog.
    clickOn(dialog->OpenFolderCheckBox);
    ASSERT_TRUE(WaitUntil([&] { return dialog->OpenFolderCheckBox->IsChecked(); }))
        << "simulated clicks do not reach the dialog on this display";
    clickOn(dialog->OpenFolderCheckBox);
    ASSERT_TRUE(WaitUntil([&] { return !dialog->OpenFolderCheckBox->IsChecked(); }));
    clickOn(dialog->UrlText);
    simulator.Text("x");
    const bool keysReachTheField = WaitUntil([&] { return !dialog->UrlText->GetValue().empty(); }, 1000);

    StandIns standIns;
    standIns.SleepSeconds(2.5);
    SetFolder(downloads.Path());
    SetAddress("abcd");
    bool busyAfterTheQuestion = false;
    const auto attempts = RunLater(500, [&] {
        clickOn(dialog->OpenFolderCheckBox);
        clickOn(dialog->UrlText);
        simulator.Text("typed");
        simulator.Char(WXK_ESCAPE);
        display.RequestClose(window);
        Settle(300);
        busyAfterTheQuestion = !dialog->FolderPicker->IsShown() && dialog->ProgressGauge->IsShown();
    });
    ClickDownload();

    EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{StopQuestion});
    ASSERT_FALSE(messageBoxes.Shown().empty());
    EXPECT_TRUE(messageBoxes.Shown()[0].style & wxYES_NO) << "a question with Yes and No";
    EXPECT_TRUE(busyAfterTheQuestion) << "after No the busy layout stays";

    EXPECT_FALSE(dialog->OpenFolderCheckBox->IsChecked());
    if (keysReachTheField)
        EXPECT_EQ(dialog->UrlText->GetValue(), "abcd");
    else
        std::printf("note: no keyboard focus without a window manager; the typing check was skipped\n");
    EXPECT_TRUE(dialog->IsShown()) << "neither Escape nor the close box answered No closed the dialog";
    EXPECT_EQ(standIns.Events().size(), 2u) << "one download, and no folder opened";
    Settle(300);
    EXPECT_TRUE(dialog->IsShown()) << "nothing was held back to be replayed afterwards";
    EXPECT_FALSE(dialog->OpenFolderCheckBox->IsChecked());
}

TEST_F(BusyDialog, ACloseRequestAnsweredYesStopsTheDownloaderWithItsChildAndClosesTheDialog)
{
    StandIns standIns;
    standIns.SleepSeconds(60);
    standIns.StartChildThatSleeps(60);
    SetFolder(downloads.Path());
    SetAddress("abcd");
    dialog->OpenFolderCheckBox->SetValue(true);
    messageBoxes.AnswerQuestionsWith(wxID_YES);
    X11Display display;
    const unsigned long window = display.WaitForMappedWindow("Brindlewood", getpid(), 5000);
    ASSERT_NE(window, 0u);
    bool bothRanWhenAsked = false;
    const auto request = RunLater(500, [&] {
        bothRanWhenAsked = IsRunning(standIns.DownloaderProcess()) && IsRunning(standIns.ChildProcess());
        display.RequestClose(window);
    });
    const auto start = std::chrono::steady_clock::now();
    ClickDownload();

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(bothRanWhenAsked);
    EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{StopQuestion}) << "no failure box after the stop";
    EXPECT_TRUE(GoneWithin(standIns.DownloaderProcess(), std::chrono::seconds(3)));
    EXPECT_TRUE(GoneWithin(standIns.ChildProcess(), std::chrono::seconds(3)));
    EXPECT_TRUE(WaitUntil([&] { return !dialog->IsShown(); })) << "the dialog closed";
    Settle(300);
    EXPECT_EQ(standIns.Events(), std::vector<std::string>{"downloader started"}) << "no folder opened";
}

// The state the kernel shows for a process: 'D' while it waits where no signal reaches it.
char ProcessState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

// A share mounted for the test that never answers a lookup of "hang" until it is ended.
class UnansweringShare {
public:
    UnansweringShare()
    {
        const std::string script = BRINDLEWOOD_TEST_SUPPORT "/unanswering_share.py";
        // It ends on its own after a while: a wait for it fails the test, never holds it.
        std::vector<std::string> arguments{"/usr/bin/python3", script, mountPoint_.Path(), ReadyFile(), "30"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
    }
    ~UnansweringShare() { Answer(); }
    UnansweringShare(const UnansweringShare&) = delete;
    UnansweringShare& operator=(const UnansweringShare&) = delete;

    bool Ready() const { return FileExists(ReadyFile()); }
    // True once a program waits on the share.
    bool Holds() const { return FileExists(ReadyFile() + ".held"); }
    std::string Held() const { return mountPoint_.Path() + "/hang"; }
    // Ends the share: what waited for it fails now.
    void Answer()
    {
        if (pid_ == 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    std::string ReadyFile() const { return control_.Path() + "/ready"; }

    TempDir mountPoint_, control_;
    pid_t pid_ = 0;
};

// A share that does not answer holds the downloader where not even SIGKILL ends it. Yes closes the
// dialog at once all the same; the downloader ends once the share answers, without the dialog.
TEST_F(BusyDialog, YesClosesTheDialogAtOnceThoughTheDownloaderCannotEndYet)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a share that does not answer needs root";
    UnansweringShare share;
    ASSERT_TRUE(WaitUntil([&] { return share.Ready(); })) << "the share was not mounted";
    StandIns standIns;
    standIns.ReadFrom(share.Held());
    standIns.SleepSeconds(60);
    SetFolder(downloads.Path());
    SetAddress("abcd");
    messageBoxes.AnswerQuestionsWith(wxID_YES);
    X11Display display;
    const unsigned long window = display.WaitForMappedWindow("Brindlewood", getpid(), 5000);
    ASSERT_NE(window, 0u);
    bool runningWhenAsked = false;
    std::chrono::steady_clock::time_point asked;
    // Asked once the downloader waits on the share, however long it took to get there.
    const auto request = RunOnceTrue([&] { return share.Holds(); },
                                     [&] {
                                         runningWhenAsked = IsRunning(standIns.DownloaderProcess());
                                         asked = std::chrono::steady_clock::now();
                                         display.RequestClose(window);
                                     });
    ClickDownload();

    EXPECT_TRUE(runningWhenAsked);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500)) << "closed at once";
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{StopQuestion}) << "no failure box after the stop";
    const pid_t downloader = standIns.DownloaderProcess();
    // A process that takes a signal runs for a moment before the share holds it again.
    EXPECT_TRUE(WaitUntil([&] { return ProcessState(downloader) == 'D'; }, 2000))
        << "stopped, but held by the share where no signal reaches it";
    share.Answer();
    EXPECT_TRUE(GoneWithin(downloader, std::chrono::seconds(5))) << "ended once the share answered";
}

}  // namespace
