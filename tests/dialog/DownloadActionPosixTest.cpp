// A click on Download in the real dialog, with the shell scripts that stand in for the downloader and
// the file manager: what only Linux has (the folder handed over by descriptor, signals, output in no
// declared encoding, xdg-open, the advice of its packages). The cases that hold on Windows too are in
// DownloadActionTest.cpp.
#include "platform/posix/DownloaderInstall.h"
#include "support/DialogFixture.h"
#include "support/StandIns.h"

#include <wx/button.h>
#include <wx/checkbox.h>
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

// The stand-in yt-dlp laid out as pipx lays yt-dlp out: in a virtual environment of its own, linked
// from the folder on PATH.
void LayOutAsPipx(const StandIns& standIns, const TempDir& home)
{
    const std::string venv = home.MakeFolder(".local/share/pipx/venvs/yt-dlp/bin");
    std::filesystem::rename(standIns.Folder() + "/yt-dlp", venv + "/yt-dlp");
    std::filesystem::create_symlink(venv + "/yt-dlp", standIns.Folder() + "/yt-dlp");
}

std::string VersionYearsAgo(int years)
{
    return wxDateTime::Today()
        .Subtract(wxDateSpan::Years(years))
        .Subtract(wxDateSpan::Days(1))
        .Format(wxT("%Y.%m.%d"))
        .utf8_string();
}

// After a failure a newer yt-dlp may mend, the box says how old this one is and how to get a newer
// one the way it was installed; after one no release mends, neither, and nobody asks its version.
TEST_F(DownloadAction, TellsHowToGetANewerYtDlpTheWayItWasInstalledWhereOneMayHelp)
{
    const std::string old = VersionYearsAgo(3);
    const struct {
        const char* reason;
        std::string box;
    } cases[] = {
        {"ERROR: Unsupported URL: http://127.0.0.1:1/page.html",
         "Error: Download failed: ERROR: Unsupported URL: http://127.0.0.1:1/page.html\nyt-dlp " + old
             + " is more than 3 years old; a newer yt-dlp may fix this.\nThis yt-dlp was installed with pipx: run "
               "\"pipx upgrade yt-dlp\" in a terminal, then click Download again."},
        {"ERROR: [generic] None: Unable to download webpage: <urlopen error [Errno 111] Connection refused>",
         "Error: Download failed: ERROR: [generic] None: Unable to download webpage: <urlopen error [Errno 111] "
         "Connection refused>"},
    };
    SetFolder(downloads.Path());
    SetAddress("abcd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        StandIns::Setup setup;
        setup.downloaderName = "yt-dlp";
        StandIns standIns(setup);
        TempDir home;
        LayOutAsPipx(standIns, home);
        standIns.PrintVersion(old);
        standIns.WriteToStandardError(std::string(c.reason) + "\n");
        standIns.ExitWith(1);
        messageBoxes.Clear();
        ClickDownload();
        std::vector<std::string> boxes = messageBoxes.Texts();
        for (std::string& box : boxes)
            std::replace(box.begin(), box.end(), '\n', ' ');
        std::string expected = c.box;
        std::replace(expected.begin(), expected.end(), '\n', ' ');
        EXPECT_EQ(boxes, std::vector<std::string>{expected});
        const auto events = standIns.Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "version asked"), c.box.find("pipx") != std::string::npos);
    }
}

// yt-dlp from 2025.11 warns when it finds no JavaScript runtime, on a download that went through as
// on one that failed: either way the user reads what this system offers.
TEST_F(DownloadAction, SaysHowToGetAJavaScriptRuntimeAfterADownloadThatWentThroughOrFailed)
{
    const char warning[] = "WARNING: [youtube] No supported JavaScript runtime could be found. Only deno is enabled "
                           "by default; to use another runtime add  --js-runtimes RUNTIME[:PATH]  to your "
                           "command/config. YouTube extraction without a JS runtime has been deprecated, and some "
                           "formats may be missing. See  https://github.com/yt-dlp/yt-dlp/wiki/EJS  for details on "
                           "installing one\n";
    SetFolder(downloads.Path());
    SetAddress("abcd");
    for (const int exitStatus : {0, 1}) {
        SCOPED_TRACE(exitStatus);
        StandIns::Setup setup;
        setup.downloaderName = "yt-dlp";
        StandIns standIns(setup);
        // Debian 12 packages no runtime yt-dlp takes; Debian 13 packages quickjs.
        const wxString release = platform::native::SystemRelease("/etc/os-release");
        const std::string advice =
            release == wxT("bookworm") || release == wxT("bullseye")
                ? "yt-dlp found no JavaScript runtime, which it needs for some sites' videos, and this system packages "
                  "none that it accepts. Install deno from https://deno.com so that it is on PATH, then download "
                  "again."
                : "yt-dlp found no JavaScript runtime, which it needs for some sites' videos. Install the package "
                  "quickjs (sudo apt install quickjs) and add the line \"--js-runtimes quickjs\" to yt-dlp's settings "
                  "file, "
                      + standIns.ConfigFolder() + "/yt-dlp/config, then download again.";
        standIns.WriteToStandardError(std::string(warning) + (exitStatus ? "ERROR: [youtube] abc: gone\n" : ""));
        standIns.ExitWith(exitStatus);
        messageBoxes.Clear();
        ClickDownload();
        std::vector<std::string> boxes = messageBoxes.Texts();
        for (std::string& box : boxes)
            std::replace(box.begin(), box.end(), '\n', ' ');
        EXPECT_EQ(boxes,
                  std::vector<std::string>{exitStatus ? "Error: Download failed: ERROR: [youtube] abc: gone " + advice
                                                      : "Brindlewood: " + advice});
    }
}

// A downloader's end only Linux has, and output in no encoding it declared, read as Latin-1.
TEST_F(DownloadAction, ShowsTheReasonOfADownloaderASignalStoppedOrThatWroteLatin1)
{
    struct Case {
        const char* name;
        int exitStatus;
        int signalNumber;
        const char* standardError;
        const char* message;
    };
    const Case cases[] = {
        {"killed", 0, SIGKILL, "", "Download failed: the downloader was stopped by signal 9"},
        {"Latin-1", 1, 0, "ERROR: caf\xe9\n", "Download failed: ERROR: caf\xc3\xa9"},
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
        ExpectOneErrorBoxAfterDownload(c.message);
    }
}

TEST_F(DownloadAction, ReportsAFileManagerThatCannotBeStarted)
{
    SetFolder(downloads.Path());
    SetAddress("abcd");
    StandIns::Setup noOpener;
    noOpener.opener = false;
    noOpener.pathAfter = "";
    StandIns standIns(noOpener);
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();
    EXPECT_TRUE(standIns.DownloaderRan());
    ASSERT_EQ(messageBoxes.Shown().size(), 1u) << "the download itself worked";
    EXPECT_EQ(messageBoxes.Shown()[0].message,
              "Execution of command 'xdg-open' failed (error 2: No such file or directory)");
}

// pip's old youtube-dl in ~/.local/bin comes before Debian's yt-dlp in /usr/bin on PATH: yt-dlp is the
// one that runs, with what yt-dlp is given; with no yt-dlp anywhere, youtube-dl runs as before.
TEST_F(DownloadAction, RunsYtDlpFromALaterFolderBeforeYoutubeDlFromAnEarlierOne)
{
    SetFolder(downloads.Path());
    SetAddress("abcd");
    {
        StandIns::Setup usrBin;
        usrBin.downloaderName = "yt-dlp";
        usrBin.opener = false;
        StandIns ytDlp(usrBin);
        StandIns::Setup localBin;
        localBin.pathAfter = ytDlp.Folder() + ":" + SystemProgramsWithoutDownloaders();
        StandIns youtubeDl(localBin);
        ClickDownload();
        EXPECT_FALSE(youtubeDl.DownloaderRan());
        std::vector<std::string> arguments = WithHeldFolder(ytDlp.DownloaderArguments());
        ASSERT_EQ(arguments.size(), 8u);
        EXPECT_TRUE(wxString::FromUTF8(arguments[3]).EndsWith("/downloaded files")) << arguments[3];
        arguments[3] = "<list>";
        EXPECT_EQ(arguments, (std::vector<std::string>{"--ignore-config", "--print-to-file", "after_move:filepath",
                                                       "<list>", "-o", "<held>/%(title).200B.%(ext)s", "--", "abcd"}));
        EXPECT_TRUE(messageBoxes.Shown().empty());
    }
    StandIns youtubeDl;
    ClickDownload();
    ExpectDownloaderGot(youtubeDl, downloads.Path(), "abcd");
    EXPECT_TRUE(messageBoxes.Shown().empty());
}

// A video opened from a playlist or a mix is the video alone: --no-playlist reaches the downloader
// before the end of its options, and the address after it as typed. The playlist's own address gets
// no such option.
TEST_F(DownloadAction, AsksForTheOneVideoOfAWatchPageWithAPlaylist)
{
    SetFolder(downloads.Path());
    const std::string video = "https://www.youtube.com/watch?v=FqZTN594JQw&list=RDFqZTN594JQw&start_radio=1";
    const std::string playlist = "https://www.youtube.com/playlist?list=PL4lCao7KL_QFVb7Iudeipvc2BCavECqzc";
    {
        StandIns standIns;
        SetAddress(video);
        ClickDownload();
        EXPECT_EQ(WithHeldFolder(standIns.DownloaderArguments()),
                  (std::vector<std::string>{"--ignore-config", "--no-playlist", "-o", "<held>/%(title)s.%(ext)s", "--",
                                            video}));
    }
    StandIns standIns;
    SetAddress(playlist);
    ClickDownload();
    ExpectDownloaderGot(standIns, downloads.Path(), playlist);
    EXPECT_TRUE(messageBoxes.Shown().empty());
}

}  // namespace
