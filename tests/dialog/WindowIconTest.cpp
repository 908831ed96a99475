// The program's icon on its windows as docks and window switchers read it: on the dialog, and on a
// real message box the dialog opens (not one answered by the suite's recorder).
#include "support/DialogFixture.h"
#include "support/WindowIconSizes.h"
#include "support/X11Windows.h"

#include <wx/timer.h>

#include <unistd.h>

namespace {

TEST(WindowIcons, TheDialogAndItsMessageBoxesCarryTheProgramsIconInItsSizes)
{
    X11Display display;
    quillonDialog* dialog = new quillonDialog(nullptr, wxID_ANY);
    dialog->Show();
    // GTK maps the window from its event loop.
    unsigned long window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = display.FindMappedWindow("Brindlewood", getpid())) != 0; }));
    EXPECT_EQ(display.IconSizes(window), WindowIconSizes);

    // The box is modal: it is looked at, then closed, from a timer running inside its loop.
    std::vector<std::pair<int, int>> boxIconSizes;
    bool boxSeen = false;
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const unsigned long box = display.FindMappedWindow("Error", getpid());
        if (!box)
            return;
        boxSeen = true;
        boxIconSizes = display.IconSizes(box);
        display.RequestClose(box);
        watcher.Stop();
    });
    watcher.Start(50);
    ClickDownload(*dialog);  // no folder chosen: "Please select folder to download"
    watcher.Stop();
    ASSERT_TRUE(boxSeen);
    EXPECT_EQ(boxIconSizes, WindowIconSizes);
    dialog->Destroy();
    Settle();
}

}  // namespace
