// The keyboard in the real dialog: Tab follows the controls from top to bottom, and a download
// leaves the focus where it was.
#include "support/DialogFixture.h"
#include "support/StandIns.h"
#include "support/TempDir.h"
#include "support/X11Windows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <unistd.h>

namespace {

class Keyboard : public DialogTest {
protected:
    // What a window manager does when the user clicks the dialog: it gets the keyboard. Returns
    // false where even that leaves the focus nowhere (no window manager and an X server that
    // does not honour the request).
    bool FocusOn(wxWindow* control)
    {
        X11Display display;
        display.GiveInputFocus(display.WaitForMappedWindow("Brindlewood", getpid(), 5000));
        Settle(100);
        control->SetFocus();
        return WaitUntil([control] { return wxWindow::FindFocus() == control; }, 1000);
    }

    std::vector<wxWindow*> TabOrder() const
    {
        return {dialog->UrlText, dialog->FolderPicker->GetTextCtrl(), dialog->FolderPicker->GetPickerCtrl(),
                dialog->DownloadButton, dialog->OpenFolderCheckBox};
    }
};

TEST_F(Keyboard, TabGoesFromTopToBottom)
{
    // The toolkit moves the focus in the order of the dialog's children.
    std::vector<wxWindow*> children;
    for (wxWindow* child : dialog->GetChildren())
        if (child->AcceptsFocusFromKeyboard() || child == dialog->FolderPicker)
            children.push_back(child);
    EXPECT_EQ(children, (std::vector<wxWindow*>{dialog->UrlText, dialog->FolderPicker, dialog->DownloadButton,
                                                dialog->OpenFolderCheckBox}));

    const std::vector<wxWindow*> order = TabOrder();
    if (!FocusOn(order.front()))
        GTEST_SKIP() << "no window manager gives this display's windows the focus";
    wxUIActionSimulator simulator;
    for (std::size_t step = 1; step <= order.size(); ++step) {
        SCOPED_TRACE(step);
        simulator.Char(WXK_TAB);
        wxWindow* const expected = order[step % order.size()];
        EXPECT_TRUE(WaitUntil([expected] { return wxWindow::FindFocus() == expected; }, 1000))
            << "the focus is on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : wxString("nothing"));
    }
}

// Wherever the focus was when the download started, it ends on the Download button, which the busy
// layout hid: a screen reader then tells that the run is over, and how it went.
TEST_F(Keyboard, ADownloadEndsWithTheFocusOnTheDownloadButton)
{
    StandIns standIns;
    SetFolder(downloads.Path());
    SetAddress("abcd");
    for (wxWindow* control : TabOrder()) {
        SCOPED_TRACE(control->GetName().utf8_string());
        if (!FocusOn(control))
            GTEST_SKIP() << "no window manager gives this display's windows the focus";
        ClickDownload();
        ASSERT_TRUE(standIns.DownloaderRan());
        EXPECT_TRUE(WaitUntil([this] { return wxWindow::FindFocus() == dialog->DownloadButton; }, 1000));
    }
}

TEST_F(Keyboard, EnterInEitherFieldStartsTheDownload)
{
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->DownloadButton);
    for (wxWindow* field : std::initializer_list<wxWindow*>{dialog->UrlText, dialog->FolderPicker->GetTextCtrl()}) {
        SCOPED_TRACE(field->GetName().utf8_string());
        StandIns standIns;
        TempDir folder;
        SetFolder(folder.Path());
        SetAddress("https://example.org/v");
        if (!FocusOn(field))
            GTEST_SKIP() << "no window manager gives this display's windows the focus";
        wxUIActionSimulator().Char(WXK_RETURN);
        EXPECT_TRUE(WaitUntil([&standIns] { return standIns.DownloaderRan(); }));
        EXPECT_TRUE(WaitUntil([this] { return ShowsNormalLayout(); }));
        ExpectDownloaderGot(standIns, folder.Path(), "https://example.org/v");
    }
}

TEST_F(Keyboard, AltAndTheMnemonicsReachTheButtonAndTheCheckbox)
{
    StandIns standIns;
    TempDir folder;
    SetFolder(folder.Path());
    SetAddress("https://example.org/v");
    if (!FocusOn(dialog->UrlText))
        GTEST_SKIP() << "no window manager gives this display's windows the focus";
    wxUIActionSimulator simulator;
    simulator.Char('o', wxMOD_ALT);
    EXPECT_TRUE(WaitUntil([this] { return dialog->OpenFolderCheckBox->IsChecked(); }, 1000))
        << "Alt+O ticks the checkbox";
    simulator.Char('d', wxMOD_ALT);
    EXPECT_TRUE(WaitUntil([&standIns] { return standIns.DownloaderRan(); }));
    EXPECT_TRUE(WaitUntil([this] { return ShowsNormalLayout(); }));
}

// The field's "URL" is a hint: a user who clicks into the field and types gives the whole address,
// not "URL" with the address after it.
TEST_F(Keyboard, ClickingIntoTheAddressAndTypingGivesJustWhatWasTyped)
{
    StandIns standIns;
    SetFolder(downloads.Path());
    if (!FocusOn(dialog->FolderPicker->GetTextCtrl()))
        GTEST_SKIP() << "no window manager gives this display's windows the focus";
    wxUIActionSimulator simulator;
    simulator.MouseMove(dialog->UrlText->GetScreenRect().GetPosition() + wxPoint(40, 8));
    simulator.MouseClick();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == dialog->UrlText; }, 1000));
    simulator.Text("example.org/v1");
    ASSERT_TRUE(WaitUntil([&] { return dialog->UrlText->GetValue().length() >= 14; }, 2000));
    ClickDownload();
    ExpectDownloaderGot(standIns, downloads.Path(), "example.org/v1");
}

}  // namespace
