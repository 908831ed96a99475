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

#include <unistd.h>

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

}  // namespace
