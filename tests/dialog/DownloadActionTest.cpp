// A click on Download in the real dialog, with stand-ins for the downloader and the file manager.
#include "support/DialogFixture.h"
#include "support/StandIns.h"
#include "ui/ScreenText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/gauge.h>
#include <wx/filepicker.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace {

using DownloadAction = DialogTest;

bool OpenerStarted(const StandIns& standIns)
{
    const auto events = standIns.Events();
    return std::find(events.begin(), events.end(), "opener started") != events.end();
}

TEST_F(DownloadAction, RefusesMissingInputWithAnErrorBoxAndRunsNothing)
{
    StandIns standIns;
    ExpectMissingInputRefused("/tmp");
    EXPECT_FALSE(standIns.DownloaderRan());
}

TEST_F(DownloadAction, HandsTheFolderAndAddressToTheDownloaderUnchanged)
{
    TempDir root;
    const std::string folders[] = {
        root.MakeFolder("My Videos"),   root.MakeFolder("100% \"real\" it's back\\slash"),
        root.MakeFolder("%(id)s"),      root.MakeFolder("z\xc3\xb6\xc3\xab \xe8\xa7\x86\xe9\xa2\x91"),
        root.Path() + "/not yet there",  // typed, not chosen: passed on all the same
    };
    const std::string addresses[] = {"abcd", "a  b", "--exec=touch pwned",
                                     "https://example.org/a b?x='1'&y=\"2\" $(id)"};
    for (const std::string& folder : folders) {
        for (const std::string& address : addresses) {
            SCOPED_TRACE(folder + " | " + address);
            StandIns standIns;
            SetFolder(folder);
            SetAddress(address);
            ClickDownload();
            ExpectDownloaderGot(standIns, folder, address);
            EXPECT_TRUE(messageBoxes.Shown().empty());
            EXPECT_TRUE(ShowsNormalLayout());
        }
    }
}

TEST_F(DownloadAction, TakesAFolderTypedIntoThePickersField)
{
    StandIns standIns;
    TempDir root;
    const std::string typed = root.Path() + "/typed/";
    dialog->FolderPicker->GetTextCtrl()->SetValue(wxString::FromUTF8(typed));
    SetAddress("abcd");
    ClickDownload();
    EXPECT_EQ(standIns.DownloaderArguments().size(), 5u);
    EXPECT_EQ(standIns.TemplateFolder(), root.Path() + "/typed");
}

TEST_F(DownloadAction, HandsARelativeFolderOverByDescriptorSoItIsNeverReadAsATemplatePrefix)
{
    StandIns standIns;
    TempDir root;
    WorkingFolder inRoot(root.Path());
    SetFolder("subtitle:x");  // would otherwise read as a template prefix
    SetAddress("abcd");
    ClickDownload();
    ExpectDownloaderGot(standIns, root.Path() + "/subtitle:x", "abcd");
    EXPECT_EQ(standIns.DownloaderFolderListing(), (std::vector<std::string>{"700"}))
        << "no link left in the private folder";
}

TEST_F(DownloadAction, OpensTheFolderOnlyWhenTickedAndOnlyAfterASuccessfulDownload)
{
    TempDir root;
    const std::string folder = root.MakeFolder("My Videos");
    {
        StandIns standIns;
        SetFolder(folder);
        SetAddress("abcd");
        ClickDownload();
        Settle(300);
        EXPECT_EQ(standIns.Events(), (std::vector<std::string>{"downloader started", "downloader ended"}));
    }
    for (int exitStatus : {0, 1}) {
        SCOPED_TRACE(exitStatus);
        StandIns standIns;
        standIns.SleepSeconds(0.3);
        standIns.ExitWith(exitStatus);
        dialog->OpenFolderCheckBox->SetValue(true);
        ClickDownload();
        if (exitStatus == 0) {
            ASSERT_TRUE(WaitUntil([&] { return OpenerStarted(standIns); }));
            EXPECT_EQ(standIns.Events(),
                      (std::vector<std::string>{"downloader started", "downloader ended", "opener started"}));
            EXPECT_EQ(standIns.OpenerArguments(), std::vector<std::string>{folder});
        } else {
            Settle(300);
            EXPECT_EQ(standIns.Events(),
                      (std::vector<std::string>{"downloader started", "downloader ended", "version asked"}))
                << "a failed download has nothing to show in the folder";
        }
        EXPECT_TRUE(ShowsNormalLayout());
    }
}

// The folder renamed while the file was being downloaded: the file lands in it, as renamed, and that
// is the folder opened, not a folder of the old name (missing, or made anew and empty).
TEST_F(DownloadAction, OpensTheFolderAsItIsNamedNowWhenItWasRenamedDuringTheDownload)
{
    TempDir root;
    const std::string folder = root.MakeFolder("Videos");
    StandIns standIns;
    standIns.RenameTheTemplatesFolderTo("Videos renamed");
    standIns.WriteFileThroughTheTemplate("clip.mp4");
    SetFolder(folder);
    SetAddress("abcd");
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();

    EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{});
    EXPECT_EQ(ReadWholeFile(root.Path() + "/Videos renamed/clip.mp4"), "landed");
    ASSERT_TRUE(WaitUntil([&] { return OpenerStarted(standIns); }));
    EXPECT_EQ(standIns.OpenerArguments(), std::vector<std::string>{root.Path() + "/Videos renamed"});
    EXPECT_FALSE(FileExists(folder)) << "no folder of the old name made";
}

// A download that went through, but not quite as asked: the user reads what came of it, and the
// folder is opened all the same. The downloader's wordings differ between its versions.
TEST_F(DownloadAction, SaysWhatCameOfADownloadThatWentThroughAndStillOpensTheFolder)
{
    const std::string unmerged = "The video and its sound were downloaded into \"" + downloads.Path()
                                 + "\" as two separate files: ffmpeg, which joins them, is not installed. To get "
                                   "them as one file, install the package ffmpeg (sudo apt install ffmpeg) and "
                                   "download again.";
    const std::string already = "The file was in \"" + downloads.Path() + "\" already, so it was not downloaded again.";
    struct Case {
        const char* name;
        const char* standardOutput;
        const char* standardError;
        std::vector<std::string> boxes;
        long icon;
    };
    const Case cases[] = {
        {"yt-dlp without ffmpeg",
         "[download] Destination: /tmp/m.f0.mp4\n",
         "WARNING: You have requested merging of multiple formats but ffmpeg is not installed. The formats won't be "
         "merged\n",
         {"Brindlewood: " + unmerged},
         wxICON_WARNING},
        {"youtube-dl without ffmpeg",
         "",
         "WARNING: You have requested multiple formats but ffmpeg or avconv are not installed. The formats won't be "
         "merged.\n",
         {"Brindlewood: " + unmerged},
         wxICON_WARNING},
        {"already there",
         "[download] /tmp/m.mp4 has already been downloaded\n",
         "",
         {"Brindlewood: " + already},
         wxICON_INFORMATION},
        {"already there and merged",
         "[download] /tmp/m.mkv has already been downloaded and merged\r\n",
         "",
         {"Brindlewood: " + already},
         wxICON_INFORMATION},
        {"a title that only says so",
         "[download] Destination: /tmp/has already been downloaded.mp4\n",
         "WARNING: merged\n",
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIns standIns;
        standIns.WriteToStandardOutput(c.standardOutput);
        standIns.WriteToStandardError(c.standardError);
        SetFolder(downloads.Path());
        SetAddress("abcd");
        dialog->OpenFolderCheckBox->SetValue(true);
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_EQ(messageBoxes.Texts(), c.boxes);
        if (!messageBoxes.Shown().empty()) {
            EXPECT_EQ(messageBoxes.Shown()[0].style & (wxICON_WARNING | wxICON_INFORMATION), c.icon);
        }
        ASSERT_TRUE(WaitUntil([&] { return OpenerStarted(standIns); })) << "the folder is opened all the same";
    }
}

TEST_F(DownloadAction, ShowsTheDownloadersReasonWhenItFails)
{
    struct Case {
        const char* name;
        int exitStatus;
        int signalNumber;
        const char* standardError;
        const char* message;
        std::size_t standardOutputBytes = 0;
    };
    const Case cases[] = {
        {"error line", 1, 0, "[generic] x\nERROR: Unsupported URL: abcd\n",
         "Download failed: ERROR: Unsupported URL: abcd"},
        {"other line", 2, 0, "usage: youtube-dl [OPTIONS] URL\n", "Download failed: usage: youtube-dl [OPTIONS] URL"},
        {"silent", 5, 0, "", "Download failed: the downloader ended with exit status 5"},
        {"killed", 0, SIGKILL, "", "Download failed: the downloader was stopped by signal 9"},
        {"Latin-1", 1, 0, "ERROR: caf\xe9\n", "Download failed: ERROR: caf\xc3\xa9"},
        {"loud", 1, 0, "ERROR: after the noise", "Download failed: ERROR: after the noise", 40u << 20},
    };
    SetFolder(downloads.Path());
    SetAddress("abcd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIns standIns;
        standIns.ExitWith(c.exitStatus);
        standIns.WriteToStandardError(c.standardError);
        if (c.signalNumber)
            standIns.KillItselfWith(c.signalNumber);
        if (c.standardOutputBytes)
            standIns.WriteToStandardOutput(c.standardOutputBytes);
        messageBoxes.Clear();
        ClickDownload();
        ASSERT_EQ(messageBoxes.Shown().size(), 1u);
        EXPECT_EQ(messageBoxes.Shown()[0].caption, "Error");
        EXPECT_EQ(messageBoxes.Shown()[0].message, c.message);
        EXPECT_TRUE(ShowsNormalLayout());
    }
}

TEST_F(DownloadAction, ShowsALongReasonInLinesThatFitTheScreen)
{
    const std::string reason = "ERROR: unable to open for writing: [Errno 36] File name too long: '/tmp/"
                               + std::string(300, 'a') + ".mp4.part'";
    StandIns standIns;
    standIns.ExitWith(1);
    standIns.WriteToStandardError(reason + "\n");
    SetFolder(downloads.Path());
    SetAddress("abcd");
    ClickDownload();
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    const std::string expected = FitForScreen(wxString::FromUTF8("Download failed: " + reason)).utf8_string();
    EXPECT_EQ(messageBoxes.Shown()[0].shownText, expected);
    EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 5) << "the reason was not broken into lines";
}

// A date as both downloaders print their version, `months` before today.
std::string VersionMonthsAgo(int months)
{
    return wxDateTime::Today().Subtract(wxDateSpan::Months(months)).Format(wxT("%Y.%m.%d")).utf8_string();
}

TEST_F(DownloadAction, AsksTheVersionOnlyAfterAFailureAndNamesAnOldDownloader)
{
    const std::string old = VersionMonthsAgo(37), recent = VersionMonthsAgo(1);
    struct Case {
        const char* downloaderName;
        std::string version;
        int exitStatus;
        std::string message;  // empty: no box
    };
    const Case cases[] = {
        {"yt-dlp", old, 1,
         "Download failed: ERROR: gone\nyt-dlp " + old + " is more than three years old; a newer yt-dlp may fix this."},
        {"youtube-dl", old, 1,
         "Download failed: ERROR: gone\nyoutube-dl " + old
             + " is more than three years old; yt-dlp, its maintained successor, may fix this."},
        {"yt-dlp", recent, 1, "Download failed: ERROR: gone"},
        {"yt-dlp", "unknown", 1, "Download failed: ERROR: gone"},
        {"yt-dlp", old, 0, ""},
    };
    SetFolder(downloads.Path());
    SetAddress("abcd");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.downloaderName) + " " + c.version + " exit " + std::to_string(c.exitStatus));
        StandIns::Setup setup;
        setup.downloaderName = c.downloaderName;
        StandIns standIns(setup);
        standIns.PrintVersion(c.version);
        standIns.WriteToStandardError("ERROR: gone\n");
        standIns.ExitWith(c.exitStatus);
        messageBoxes.Clear();
        ClickDownload();
        if (c.message.empty()) {
            EXPECT_TRUE(messageBoxes.Shown().empty());
            EXPECT_EQ(standIns.Events(), (std::vector<std::string>{"downloader started", "downloader ended"}));
        } else {
            ASSERT_EQ(messageBoxes.Shown().size(), 1u);
            EXPECT_EQ(messageBoxes.Shown()[0].caption, "Error");
            EXPECT_EQ(messageBoxes.Shown()[0].shownText, FitForScreen(wxString::FromUTF8(c.message)).utf8_string())
                << "the hint is a line of its own";
            EXPECT_EQ(standIns.Events(),
                      (std::vector<std::string>{"downloader started", "downloader ended", "version asked"}));
        }
        EXPECT_TRUE(ShowsNormalLayout());
    }
}

TEST_F(DownloadAction, ReportsProgramsThatCannotBeStarted)
{
    SetFolder(downloads.Path());
    SetAddress("abcd");
    {
        StandIns::Setup nothing;
        nothing.downloader = false;
        nothing.pathAfter = "";
        StandIns standIns(nothing);
        ClickDownload();
        ASSERT_EQ(messageBoxes.Shown().size(), 1u);
        EXPECT_EQ(messageBoxes.Shown()[0].caption, "Error");
        // The system's reason, then what to install.
        EXPECT_EQ(messageBoxes.Shown()[0].message,
                  "Execution of command 'youtube-dl' failed (error 2: No such file or directory) Brindlewood runs "
                  "yt-dlp, which it looks for beside itself and on PATH. Install the package yt-dlp (sudo apt "
                  "install yt-dlp), then click Download again.");
        EXPECT_TRUE(ShowsNormalLayout());
    }
    {
        StandIns::Setup noOpener;
        noOpener.opener = false;
        noOpener.pathAfter = "";
        StandIns standIns(noOpener);
        dialog->OpenFolderCheckBox->SetValue(true);
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_TRUE(standIns.DownloaderRan());
        ASSERT_EQ(messageBoxes.Shown().size(), 1u) << "the download itself worked";
        EXPECT_EQ(messageBoxes.Shown()[0].message,
                  "Execution of command 'xdg-open' failed (error 2: No such file or directory)");
    }
}

}  // namespace
