// The dialog run modally, as the program runs it: a download inside the modal loop, then the close
// box ends that loop.
#include "support/DialogFixture.h"
#include "support/StandIns.h"
#include "support/X11Windows.h"

#include <wx/filepicker.h>
#include <wx/textctrl.h>

#include <unistd.h>

namespace {

TEST(ModalRun, DownloadsInsideTheModalLoopAndEndsItWithTheCloseBox)
{
    MessageBoxRecorder messageBoxes;
    StandIns standIns;
    standIns.SleepSeconds(0.5);
    X11Display display;
    quillonDialog dialog(nullptr, wxID_ANY);
    const TempDir downloads;
    bool downloaded = false;
    dialog.CallAfter([&] {
        dialog.FolderPicker->SetPath(downloads.Path());
        dialog.UrlText->SetValue("abcd");
        ClickDownload(dialog);
        downloaded = standIns.DownloaderRan();
        display.RequestClose(display.WaitForMappedWindow("Brindlewood", getpid(), 5000));
    });
    const auto guard = RunLater(20000, [&] {  // keeps a broken close box from hanging the suite
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(downloaded);
    EXPECT_TRUE(messageBoxes.Shown().empty());
}

TEST(ModalRun, ACloseDuringADownloadAnsweredYesEndsTheModalLoopAsTheCloseBoxDoes)
{
    MessageBoxRecorder messageBoxes;
    messageBoxes.AnswerQuestionsWith(wxID_YES);
    StandIns standIns;
    standIns.SleepSeconds(60);
    X11Display display;
    quillonDialog dialog(nullptr, wxID_ANY);
    const TempDir downloads;
    std::unique_ptr<wxTimer> closeRequest;
    dialog.CallAfter([&] {
        dialog.FolderPicker->SetPath(downloads.Path());
        dialog.UrlText->SetValue("abcd");
        const unsigned long window = display.WaitForMappedWindow("Brindlewood", getpid(), 5000);
        closeRequest = RunLater(500, [&display, window] { display.RequestClose(window); });
        ClickDownload(dialog);
    });
    const auto guard = RunLater(20000, [&] {
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(messageBoxes.Shown().size(), 1u);
}

}  // namespace
