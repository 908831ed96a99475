// The dialog while a (slow) download runs: the busy layout, a gauge that keeps moving on screen, and
// input that does nothing until the downloader has ended.
#include "support/DialogFixture.h"
#include "support/StandIns.h"
#include "support/X11Windows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <unistd.h>

#include <set>

namespace {

using BusyDialog = DialogTest;

std::vector<std::uint32_t> CaptureOnScreen(X11Display& display, wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return display.Capture(rect.x, rect.y, rect.width, rect.height);
}

std::size_t DistinctColours(const std::vector<std::uint32_t>& pixels)
{
    return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size();
}

TEST_F(BusyDialog, HidesThePickerAndButtonAndKeepsTheGaugeMovingOnScreen)
{
    StandIns standIns;
    standIns.SleepSeconds(3);
    SetFolder("/tmp");
    SetAddress("abcd");
    X11Display display;

    bool busyLayout = false;
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<std::unique_ptr<wxTimer>> captures;
    for (int at : {800, 1300, 1800})
        captures.push_back(RunLater(at, [&] {
            busyLayout = !dialog->FolderPicker->IsShown() && !dialog->DownloadButton->IsShown()
                         && dialog->ProgressGauge->IsShown();
            frames.push_back(CaptureOnScreen(display, dialog->ProgressGauge));
        }));
    ClickDownload();

    EXPECT_TRUE(busyLayout);
    ASSERT_EQ(frames.size(), 3u) << "the captures run while the downloader sleeps";
    for (const auto& frame : frames)
        EXPECT_GT(DistinctColours(frame), 2u) << "the gauge is drawn, not blank";
    EXPECT_TRUE(frames[0] != frames[1]) << "the gauge moves";
    EXPECT_TRUE(frames[1] != frames[2]) << "the gauge keeps moving";
    EXPECT_TRUE(ShowsNormalLayout());
}

TEST_F(BusyDialog, IgnoresClicksKeysAndTheCloseBoxUntilTheDownloaderEnds)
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
    const bool keysReachTheField = WaitUntil([&] { return dialog->UrlText->GetValue() != "URL"; }, 1000);

    StandIns standIns;
    standIns.SleepSeconds(2.5);
    SetFolder("/tmp");
    SetAddress("abcd");
    const auto attempts = RunLater(500, [&] {
        clickOn(dialog->OpenFolderCheckBox);
        clickOn(dialog->UrlText);
        simulator.Text("typed");
        simulator.Char(WXK_ESCAPE);
        display.RequestClose(window);
        Settle(300);
    });
    ClickDownload();

    EXPECT_FALSE(dialog->OpenFolderCheckBox->IsChecked());
    if (keysReachTheField)
        EXPECT_EQ(dialog->UrlText->GetValue(), "abcd");
    else
        std::printf("note: no keyboard focus without a window manager; the typing check was skipped\n");
    EXPECT_TRUE(dialog->IsShown()) << "neither Escape nor the close box closed the dialog";
    EXPECT_EQ(standIns.Events().size(), 2u) << "one download, and no folder opened";
    Settle(300);
    EXPECT_TRUE(dialog->IsShown()) << "nothing was held back to be replayed afterwards";
    EXPECT_FALSE(dialog->OpenFolderCheckBox->IsChecked());
}

}  // namespace
