// The program's icon on its windows as docks and window switchers read it: on the dialog, and on a
// real message box the dialog opens (not one answered by the suite's recorder), in each size the
// picture drawn for that size, pixel for pixel; and the one icon that older window managers read.
#include "support/DialogFixture.h"
#include "support/LibpngIcon.h"
#include "support/WindowIconSizes.h"
#include "support/X11Windows.h"

#include <wx/timer.h>

#include <algorithm>
#include <string>
#include <unistd.h>

namespace {

// The icon's sizes as resources/icons holds them, read by libpng.
std::vector<unsigned long> IconsAsDrawn()
{
    std::vector<unsigned long> property;
    for (const auto& [width, height] : WindowIconSizes) {
        const std::vector<unsigned long> icon = IconPropertyFromPngFile(BRINDLEWOOD_ICONS "/brindlewood-"
                                                                        + std::to_string(width) + ".png");
        property.insert(property.end(), icon.begin(), icon.end());
    }
    return property;
}

TEST(WindowIcons, TheDialogAndItsMessageBoxesCarryTheProgramsIconInItsSizes)
{
    X11Display display;
    quillonDialog* dialog = new quillonDialog(nullptr, wxID_ANY);
    dialog->Show();
    // GTK maps the window from its event loop.
    unsigned long window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = display.FindMappedWindow("Brindlewood", getpid())) != 0; }));
    EXPECT_EQ(display.IconSizes(window), WindowIconSizes);
    const std::vector<unsigned long> asDrawn = IconsAsDrawn();
    ASSERT_FALSE(asDrawn.empty());
    EXPECT_TRUE(display.IconProperty(window) == asDrawn);
    const X11Display::HintedIcon hinted = display.IconInHints(window);
    EXPECT_NE(std::find(WindowIconSizes.begin(), WindowIconSizes.end(), hinted.size), WindowIconSizes.end())
        << "WM_HINTS carries an icon of " << hinted.size.first << " x " << hinted.size.second << " pixels";
    EXPECT_TRUE(hinted.masked) << "the icon's transparent pixels would show as a square";

    // The box is modal: it is looked at, then closed, from a timer running inside its loop.
    std::vector<unsigned long> boxIcons;
    bool boxSeen = false;
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const unsigned long box = display.FindMappedWindow("Error", getpid());
        if (!box)
            return;
        boxSeen = true;
        boxIcons = display.IconProperty(box);
        display.RequestClose(box);
        watcher.Stop();
    });
    watcher.Start(50);
    ClickDownload(*dialog);  // no folder chosen: "Please select folder to download"
    watcher.Stop();
    ASSERT_TRUE(boxSeen);
    EXPECT_TRUE(boxIcons == asDrawn);
    dialog->Destroy();
    Settle();
}

}  // namespace
