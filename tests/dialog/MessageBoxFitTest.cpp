// The program's message boxes as the toolkit really shows them: whatever the text and the size of
// the desktop's letters, the box fits the screen, so its button stays within reach.
#include "support/DialogFixture.h"
#include "support/X11Windows.h"
#include "support/Repeated.h"
#include "ui/ScreenText.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// Shows the box as the program does and returns where it was on the screen once it had settled.
ScreenRect ShownSize(const wxString& text)
{
    ScreenRect shown;
    X11Display display;
    const auto measure = RunLater(100, [&] {
        const unsigned long window = display.WaitForMappedWindow("Error", getpid(), 10000);
        if (!window) {
            // Nothing else could end the box's modal loop.
            ADD_FAILURE() << "the box never showed";
            std::abort();
        }
        Settle(200);
        shown = display.Geometry(window);
        display.RequestClose(window);
    });
    wxMessageDialog box(nullptr, FitForScreen(text), _("Error"), wxOK | wxCENTRE);
    box.ShowModal();
    return shown;
}

TEST(MessageBoxFit, EveryBoxFitsTheScreen)
{
    const wxSize screen = wxGetDisplaySize();
    // Fifty wide letters a line once made a box 1120 pixels wide at large text.
    wxString wideLetters;
    for (int line = 0; line < 10; ++line)
        wideLetters += Repeated(wxT("W"), 50) + wxT(" ");
    const wxString title300 = Repeated(wxT("a"), 300);
    const wxString texts[] = {
        wxT("Download failed: ERROR: unable to open for writing: [Errno 36] File name too long: '/home/user/Videos/")
            + title300 + wxT(".mp4.part'"),
        Repeated(wxT("x"), 20000),
        Repeated(wxString::FromUTF8("\xe6\xbc\xa2"), 5000),
        Repeated(wxT("W "), 5000),
        Repeated(wxT("W\n"), 500),
        wideLetters,
    };
    for (const wxString& text : texts) {
        SCOPED_TRACE(text.Left(40).utf8_string());
        const ScreenRect box = ShownSize(text);
        // A window manager's title bar and a desktop panel take some of the height.
        EXPECT_LE(box.width, screen.x);
        EXPECT_LE(box.height, screen.y - 80);
    }
}

}  // namespace
