// Whatever the user pastes or picks, and whatever the downloader does: each case ends in a clear
// message or a correct run, with the dialog back in its normal layout.
#include "support/DialogFixture.h"
#include "support/StandIns.h"
#include "support/TempDir.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include <csignal>
#include <filesystem>

namespace {

using OddInput = DialogTest;

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST_F(OddInput, DownloaderThatMisbehavesStillEndsInItsReason)
{
    SetFolder(downloads.Path());
    SetAddress("abcd");
    {
        SCOPED_TRACE("not UTF-8 on both outputs");
        StandIns standIns;
        standIns.WriteToStandardOutput("[download] caf\xe9 \xff\xfe\n");
        standIns.WriteToStandardError("WARNING: na\xefve\nERROR: caf\xe9 \xb5s\n");
        standIns.ExitWith(1);
        ClickDownload();
        EXPECT_EQ(messageBoxes.Texts(),
                  std::vector<std::string>{"Error: Download failed: ERROR: caf\xc3\xa9 \xc2\xb5s"});
        EXPECT_TRUE(ShowsNormalLayout());
    }
    {
        SCOPED_TRACE("killed from outside while it runs");
        StandIns standIns;
        standIns.SleepSeconds(5);
        bool busyWhenKilled = false;
        auto killer = RunLater(300, [&] {
            busyWhenKilled = !ShowsNormalLayout();
            kill(standIns.DownloaderProcess(), SIGKILL);
        });
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_TRUE(busyWhenKilled);
        // Its own child, the sleep, still holds the output pipes: the dialog is back all the same.
        EXPECT_EQ(messageBoxes.Texts(),
                  std::vector<std::string>{"Error: Download failed: the downloader was stopped by signal 9"});
        EXPECT_TRUE(ShowsNormalLayout());
    }
}

TEST_F(OddInput, DownloaderThatClosesItsOutputEarlyIsWaitedForToTheEnd)
{
    StandIns standIns;
    standIns.CloseOutputFirst();
    standIns.SleepSeconds(0.8);
    SetFolder(downloads.Path());
    SetAddress("abcd");
    bool busyAfterOutputClosed = false;
    auto probe = RunLater(400, [&] { busyAfterOutputClosed = !ShowsNormalLayout(); });
    ClickDownload();
    EXPECT_TRUE(busyAfterOutputClosed);
    EXPECT_EQ(standIns.Events(), (std::vector<std::string>{"downloader started", "downloader ended"}));
    EXPECT_TRUE(messageBoxes.Shown().empty());
    EXPECT_TRUE(ShowsNormalLayout());
}

TEST_F(OddInput, OddFoldersReachTheDownloaderAsTheyAre)
{
    TempDir root;
    const std::string withNewline = root.MakeFolder("line one\nline two");
    const std::string withVariable = root.Path() + "/$HOME/${PATH}";
    // Each reaches the downloader by this program's descriptor, never by a name it could read as
    // its own syntax (the variables) or that could lead elsewhere by the time it is used.
    for (const std::string& folder : {std::string("/"), root.Path() + "/", withNewline, withVariable}) {
        SCOPED_TRACE(folder);
        StandIns standIns;
        SetFolder(folder);
        SetAddress("abcd");
        ClickDownload();
        ExpectDownloaderGot(standIns, folder, "abcd");
        EXPECT_TRUE(messageBoxes.Shown().empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(withVariable));
}

TEST_F(OddInput, NeverOpensSomethingThatIsNotAFolder)
{
    StandIns standIns;
    TempDir root;
    const std::string file = root.Path() + "/run-me.desktop";
    WriteWholeFile(file, "[Desktop Entry]\n");
    SetFolder(file);
    SetAddress("abcd");
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();
    Settle(300);
    // The folder is made and opened before the downloader runs: a file there stops everything.
    EXPECT_EQ(messageBoxes.Texts(),
              (std::vector<std::string>{"Error: Could not use the folder '" + file + "' (error 20: Not a directory)"}));
    EXPECT_EQ(standIns.Events(), std::vector<std::string>{}) << "neither the downloader nor the file manager ran";
}

TEST_F(OddInput, LongAddressesArePassedOnWhole)
{
    SetFolder(downloads.Path());
    {
        SCOPED_TRACE("60 000 ASCII characters");
        StandIns standIns;
        const std::string address = "https://example.org/watch?v=" + Repeat("a", 60000 - 28);
        SetAddress(address);
        ASSERT_EQ(dialog->UrlText->GetValue().length(), 60000u);
        ClickDownload();
        EXPECT_EQ(standIns.DownloaderArguments().at(4), address);
        EXPECT_TRUE(messageBoxes.Shown().empty());
    }
    {
        // GTK's field holds at most 65 535 bytes and cuts longer text as it is set or pasted; what
        // it holds is what the downloader gets, never more than one argument may carry.
        SCOPED_TRACE("60 000 characters of three bytes each");
        StandIns standIns;
        SetAddress(Repeat("\xe8\xa7\x86", 60000));
        const std::string held = dialog->UrlText->GetValue().utf8_string();
        EXPECT_LE(held.size(), 65535u);
        ClickDownload();
        EXPECT_EQ(standIns.DownloaderArguments().at(4), held);
        EXPECT_TRUE(messageBoxes.Shown().empty());
    }
}

TEST_F(OddInput, APastedAddressArrivesWithoutTheLineBreakCopiedWithIt)
{
    StandIns standIns;
    SetFolder(downloads.Path());
    SetAddress("");
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxT("https://example.org/v\n")));
    wxTheClipboard->Close();
    dialog->UrlText->Paste();
    ASSERT_TRUE(WaitUntil([&] { return !dialog->UrlText->GetValue().empty(); }));
    ClickDownload();
    ExpectDownloaderGot(standIns, downloads.Path(), "https://example.org/v");
}

// Two addresses copied one per line once ran together into one ("/small.mp4http://..."): a paste
// brings the first line that holds an address, and a field that holds several lines however they
// came there is refused.
TEST_F(OddInput, APasteOfSeveralAddressesBringsTheFirstAndSeveralLinesAreRefused)
{
    const struct {
        const char* name;
        const wchar_t* pasted;
    } pastes[] = {
        {"one per line", L"https://example.org/a\nhttps://example.org/b\n"},
        {"Windows line ends and blank lines first", L"\r\n  \r\nhttps://example.org/a\r\nhttps://example.org/b"},
    };
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.name);
        StandIns standIns;
        SetFolder(downloads.Path());
        SetAddress("");
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(paste.pasted));
        wxTheClipboard->Close();
        dialog->UrlText->Paste();
        ASSERT_TRUE(WaitUntil([&] { return !dialog->UrlText->GetValue().empty(); }));
        EXPECT_EQ(dialog->UrlText->GetValue().utf8_string(), "https://example.org/a");
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_TRUE(messageBoxes.Shown().empty());
        ExpectDownloaderGot(standIns, downloads.Path(), "https://example.org/a");
    }
    StandIns standIns;
    SetAddress("https://example.org/a\nhttps://example.org/b");
    messageBoxes.Clear();
    ClickDownload();
    EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{"Error: Please enter one address at a time: the URL "
                                                             "field holds more than one line."});
    EXPECT_FALSE(standIns.DownloaderRan());
}

// A pasted " /home/u/Videos" once went to "<working folder>/ /home/u/Videos" and was reported as a
// success: spaces, tabs and line breaks around a field are not part of it, those inside are.
TEST_F(OddInput, SpacesAroundTheFieldsAreNotPartOfThem)
{
    StandIns standIns;
    standIns.WriteFileThroughTheTemplate("video.mp4");
    TempDir root;
    const std::string folder = root.MakeFolder("My  Videos");
    // A zero-width space or a byte-order mark at an end is as invisible as a space.
    SetFolder(" \t\xef\xbb\xbf" + folder + "\xe2\x80\x8b \n");
    SetAddress("\n https://example.org/v?a=b c \xe2\x80\x8e\r\n");
    ClickDownload();
    EXPECT_TRUE(messageBoxes.Shown().empty());
    ExpectDownloaderGot(standIns, folder, "https://example.org/v?a=b c");
    EXPECT_EQ(FilesBelow(root.Path()), std::vector<std::string>{"My  Videos/video.mp4"});
}

// The toolkit once cut a typed folder at 512 characters and emptied the field on a longer paste.
TEST_F(OddInput, ALongFolderIsHeldAndPassedOnWhole)
{
    StandIns standIns;
    TempDir root;
    std::string folder = root.Path();
    while (folder.size() < 1000)
        folder += "/" + Repeat("d", 99);
    SetFolder(folder);
    EXPECT_EQ(dialog->FolderPicker->GetTextCtrl()->GetValue().utf8_string(), folder);
    SetAddress("abcd");
    ClickDownload();
    EXPECT_TRUE(messageBoxes.Shown().empty());
    ExpectDownloaderGot(standIns, folder, "abcd");
}

}  // namespace
