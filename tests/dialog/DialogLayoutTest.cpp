// The dialog as it opens: its title, controls, initial values and layout.
#include "support/DialogFixture.h"
#include "support/X11Windows.h"
#include "ui/LayoutScale.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <unistd.h>

#include <algorithm>
#include <set>

namespace {

using DialogLayout = DialogTest;

// The client size laid out for the usual text: 584 pixels wide, and 242 high unless the theme's
// controls need more (Debian 13's do: 250), never more than they need.
void ExpectTheLaidOutClientSize(const wxDialog& dialog)
{
    const int contentHeight = dialog.GetSizer()->CalcMin().y;
    EXPECT_EQ(dialog.GetClientSize(), wxSize(584, std::max(242, contentHeight)))
        << "the controls need " << contentHeight << " pixels of height";
}

TEST_F(DialogLayout, OpensWithItsTitleAndInitialValues)
{
    EXPECT_EQ(dialog->GetTitle(), "Brindlewood");
    EXPECT_EQ(dialog->GetName(), "id");
    ExpectTheLaidOutClientSize(*dialog);
    EXPECT_EQ(dialog->UrlText->GetValue(), "") << "what the user types is the whole address";
    EXPECT_EQ(dialog->UrlText->GetHint(), "URL");
    EXPECT_EQ(dialog->FolderPicker->GetPath(), "");
    EXPECT_FALSE(dialog->OpenFolderCheckBox->IsChecked());
    // Alt+O and Alt+D reach them.
    EXPECT_EQ(dialog->OpenFolderCheckBox->GetLabel(), "&Open Containing folder after download");
    EXPECT_EQ(dialog->OpenFolderCheckBox->GetLabelText(), "Open Containing folder after download");
    EXPECT_EQ(dialog->DownloadButton->GetLabel(), "&Download");
    EXPECT_EQ(dialog->DownloadButton->GetLabelText(), "Download");
    EXPECT_EQ(dialog->ProgressGauge->GetRange(), 100);
    EXPECT_EQ(dialog->ProgressGauge->GetValue(), 0);
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{dialog->UrlText, dialog->FolderPicker, dialog->DownloadButton,
                                          dialog->OpenFolderCheckBox, dialog->ProgressGauge}) {
        SCOPED_TRACE(control->GetName().utf8_string());
        EXPECT_TRUE(control->IsShown());
        EXPECT_TRUE(control->IsEnabled());
    }
}

// Finds each control by its number and compares its name with the identifier's spelling, so a
// control created with another's identifier or name is caught.
TEST_F(DialogLayout, NamesEachControlAfterItsDistinctIdentifier)
{
    const std::pair<wxWindowID, const char*> controls[] = {
        {quillonDialog::ID_TEXTCTRL1, "ID_TEXTCTRL1"}, {quillonDialog::ID_BUTTON1, "ID_BUTTON1"},
        {quillonDialog::ID_CHECKBOX1, "ID_CHECKBOX1"}, {quillonDialog::ID_DIRPICKERCTRL1, "ID_DIRPICKERCTRL1"},
        {quillonDialog::ID_GAUGE1, "ID_GAUGE1"},
    };
    std::set<wxWindowID> distinct;
    for (const auto& [id, name] : controls) {
        SCOPED_TRACE(name);
        wxWindow* control = dialog->FindWindow(id);
        // Stops the test here, since the next line reads the control's name through this pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetName(), name);
        distinct.insert(id);
    }
    // Two identifiers with the same value would collapse into one entry and leave fewer than five.
    EXPECT_EQ(distinct.size(), 5u);
}

TEST_F(DialogLayout, StacksTheControlsInOneCentredColumnFromTheTopLeft)
{
    const wxRect url = dialog->UrlText->GetRect();
    const wxRect picker = dialog->FolderPicker->GetRect();
    const wxRect button = dialog->DownloadButton->GetRect();
    const wxRect checkbox = dialog->OpenFolderCheckBox->GetRect();
    const wxRect gauge = dialog->ProgressGauge->GetRect();

    EXPECT_EQ(url.GetPosition(), wxPoint(5, 5)) << "the column starts at the top-left corner";
    EXPECT_EQ(url.width, 570);
    EXPECT_EQ(picker.width, 264);
    EXPECT_EQ(gauge.GetSize(), wxSize(179, 27));
    // GetBottom is the last row inside a rectangle, so these four comparisons allow neighbours to
    // touch but not to overlap. For the same reason a difference of 20 below means at least 19
    // empty rows.
    EXPECT_LT(url.GetBottom(), picker.GetTop());
    EXPECT_LT(picker.GetBottom(), button.GetTop());
    EXPECT_LT(button.GetBottom(), checkbox.GetTop());
    EXPECT_LT(checkbox.GetBottom(), gauge.GetTop());
    EXPECT_GE(picker.GetTop() - url.GetBottom(), 20) << "an empty row spaces the field and the picker apart";
    EXPECT_GE(button.GetTop() - picker.GetBottom(), 20) << "an empty row spaces the picker and the button apart";
    const int centre = url.x + url.width / 2;
    for (const wxRect& rect : {picker, button, checkbox, gauge}) {
        const int rectCentre = rect.x + rect.width / 2;
        // One pixel of tolerance is for halving odd widths. The column's centre is 5 + 570 / 2 =
        // 290; a gauge 179 wide, placed at x = 200, has its centre at 200 + 89 = 289.
        EXPECT_NEAR(rectCentre, centre, 1);
    }
}

// These two also run with the desktop's text scaled up (see the build file).
TEST_F(DialogLayout, EachFieldIsTallEnoughForItsText)
{
    for (wxTextCtrl* field : {dialog->UrlText, dialog->FolderPicker->GetTextCtrl()}) {
        SCOPED_TRACE(field->GetName().utf8_string());
        // Accented capitals reach highest and letters with tails reach lowest, so the measured
        // height is that of a full line and not of a flat word.
        const int textHeight = field->GetTextExtent(wxString::FromUTF8("\xc3\x85\xc3\x89gjpqy")).y;
        EXPECT_GE(field->GetSize().y, textHeight + 8)
            << "a line of text (" << textHeight << " pixels) and a frame above and below it";
    }
}

TEST_F(DialogLayout, HoldsEveryControlWholeAtAnyTextSize)
{
    const wxRect client(dialog->GetClientSize());
    const std::initializer_list<wxWindow*> controls{dialog->UrlText, dialog->FolderPicker, dialog->DownloadButton,
                                                    dialog->OpenFolderCheckBox, dialog->ProgressGauge};
    for (wxWindow* control : controls) {
        SCOPED_TRACE(control->GetName().utf8_string());
        EXPECT_TRUE(client.Contains(control->GetRect()));
    }
    if (dialog->GetCharHeight() <= LaidOutTextHeight) {
        SCOPED_TRACE("the usual text keeps the laid-out size");
        ExpectTheLaidOutClientSize(*dialog);
    } else {
        EXPECT_GT(dialog->GetClientSize().x, 584) << "larger text widens the dialog";
        EXPECT_GT(dialog->GetClientSize().y, 242) << "larger text makes the dialog taller";
    }
}

TEST_F(DialogLayout, CanBeMinimisedAndMaximisedButNotResized)
{
    const long style = dialog->GetWindowStyleFlag();
    EXPECT_EQ(style & wxRESIZE_BORDER, 0);
    EXPECT_NE(style & wxMINIMIZE_BOX, 0);
    EXPECT_NE(style & wxMAXIMIZE_BOX, 0);
    EXPECT_NE(style & wxCLOSE_BOX, 0);
    // Maximising changes the size even though the border cannot be dragged, so the column must
    // stay in its corner and not spread or move to the middle. The pause gives the window time to
    // change before the position is read.
    dialog->Maximize();
    Settle(200);
    EXPECT_EQ(dialog->UrlText->GetPosition(), wxPoint(5, 5)) << "the controls stay at the top-left";
    dialog->Maximize(false);
}

TEST_F(DialogLayout, TheCloseBoxClosesTheDialog)
{
    X11Display display;
    const unsigned long window = display.WaitForMappedWindow("Brindlewood", getpid(), 5000);
    ASSERT_NE(window, 0u);
    display.RequestClose(window);
    // The request travels through the display server, so the dialog closes some time after the
    // call and has to be waited for.
    EXPECT_TRUE(WaitUntil([this] { return !dialog->IsShown(); }));
}

// Nothing has been filled in, so the action ends at once with its complaint about the missing
// folder: proof that the click reached it, without a downloader having to run. The point aimed at
// is ten pixels inside the button's top-left corner.
TEST_F(DialogLayout, AClickOnTheRealButtonRunsTheDownloadAction)
{
    wxUIActionSimulator simulator;
    simulator.MouseMove(dialog->DownloadButton->GetScreenRect().GetPosition() + wxPoint(10, 10));
    Settle();
    simulator.MouseClick();
    ASSERT_TRUE(WaitUntil([this] { return !messageBoxes.Shown().empty(); }));
    EXPECT_EQ(messageBoxes.Shown().front().message, "Please select folder to download");
}

}  // namespace
