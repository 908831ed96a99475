// A click on Download in the real dialog, with this system's stand-ins for the downloader and the
// file manager: the cases that hold on Linux and on Windows alike.
#include "support/DialogFixture.h"
#include "support/SystemStandIns.h"
#include "ui/ScreenText.h"

#include <wx/checkbox.h>
#include <wx/datetime.h>

#include <algorithm>

namespace {

using DownloadAction = DialogTest;

bool OpenerStarted(const SystemStandIns& standIns)
{
    const auto events = standIns.Events();
    return std::find(events.begin(), events.end(), "opener started") != events.end();
}

TEST_F(DownloadAction, RefusesMissingInputWithAnErrorBoxAndRunsNothing)
{
    SystemStandIns standIns;
    ExpectMissingInputRefused(downloads.Path());
    EXPECT_FALSE(standIns.DownloaderRan());
}

TEST_F(DownloadAction, HandsTheFolderAndAddressToTheDownloaderUnchanged)
{
    TempDir root;
    const std::string addresses[] = {
        "abcd",
        "a  b",
        "--exec=touch pwned",
        "-x --exec=calc.exe",
        "https://example.org/a b?x='1'&y=\"2\" $(id)",
        "https://example.org/a b?x=\"1\"&y=%PATH%^|z",
        "C:\\trailing\\",
        "a\\\"b \"c\"",
        "tab\tin \xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
    };
    for (const std::string& folder : OddFolders(root)) {
        for (const std::string& address : addresses) {
            SCOPED_TRACE(folder + " | " + address);
            SystemStandIns standIns;
            SetFolder(folder);
            SetAddress(address);
            ClickDownload();
            standIns.ExpectDownloaderGot(folder, address);
            EXPECT_TRUE(messageBoxes.Shown().empty()) << messageBoxes.Texts()[0];
            EXPECT_TRUE(ShowsNormalLayout());
        }
    }
}

TEST_F(DownloadAction, OpensTheFolderOnlyWhenTickedAndOnlyAfterASuccessfulDownload)
{
    TempDir root;
    const std::string folder = root.MakeFolder("My Videos");
    {
        SystemStandIns standIns;
        SetFolder(folder);
        SetAddress("abcd");
        ClickDownload();
        Settle(300);
        EXPECT_EQ(standIns.Events(), (std::vector<std::string>{"downloader started", "downloader ended"}));
    }
    for (int exitStatus : {0, 1}) {
        SCOPED_TRACE(exitStatus);
        SystemStandIns standIns;
        standIns.SleepMs(300);
        standIns.ExitWith(exitStatus);
        dialog->OpenFolderCheckBox->SetValue(true);
        messageBoxes.Clear();
        ClickDownload();
        if (exitStatus == 0) {
            ASSERT_TRUE(WaitUntil([&] { return OpenerStarted(standIns); }));
            EXPECT_EQ(standIns.Events(),
                      (std::vector<std::string>{"downloader started", "downloader ended", "opener started"}));
            EXPECT_EQ(standIns.OpenerArguments(), std::vector<std::string>{folder});
            EXPECT_TRUE(messageBoxes.Shown().empty()) << messageBoxes.Texts()[0];
        } else {
            Settle(300);
            EXPECT_EQ(standIns.Events(),
                      (std::vector<std::string>{"downloader started", "downloader ended", "version asked"}))
                << "a failed download has nothing to show in the folder";
            EXPECT_EQ(messageBoxes.Shown().size(), 1u);
        }
        EXPECT_TRUE(ShowsNormalLayout());
    }
}

TEST_F(DownloadAction, ShowsTheDownloadersReasonWhenItFails)
{
    struct Case {
        const char* name;
        int exitStatus;
        const char* standardError;
        const char* message;
        std::size_t standardOutputBytes = 0;
    };
    const Case cases[] = {
        {"error line", 1, "[generic] x\nERROR: Unsupported URL: abcd\n",
         "Download failed: ERROR: Unsupported URL: abcd"},
        {"lines ended by CR LF", 1, "[generic] x\r\nERROR: Unsupported URL: abcd\r\n",
         "Download failed: ERROR: Unsupported URL: abcd"},
        {"other line", 2, "usage: youtube-dl [OPTIONS] URL\n", "Download failed: usage: youtube-dl [OPTIONS] URL"},
        {"silent", 5, "", "Download failed: the downloader ended with exit status 5"},
        {"loud", 1, "ERROR: after the noise", "Download failed: ERROR: after the noise", 40u << 20},
    };
    SetFolder(downloads.Path());
    SetAddress("abcd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemStandIns standIns;
        standIns.ExitWith(c.exitStatus);
        standIns.WriteToStandardError(c.standardError);
        if (c.standardOutputBytes)
            standIns.WriteToStandardOutput(c.standardOutputBytes);
        ExpectOneErrorBoxAfterDownload(c.message);
    }
}

TEST_F(DownloadAction, ShowsALongReasonInLinesThatFitTheScreen)
{
    const std::string reason = "ERROR: unable to open for writing: [Errno 36] File name too long: '/tmp/"
                               + std::string(300, 'a') + ".mp4.part'";
    SystemStandIns standIns;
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
    // Counted back from today, so the cases keep their meaning whenever the tests are run. Month
    // and day are padded to two digits.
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
         "Download failed: ERROR: gone\nyt-dlp " + old + " is more than 3 years old; a newer yt-dlp may fix this.\n"
             + "<the way to a newer yt-dlp>"},
        {"youtube-dl", old, 1,
         "Download failed: ERROR: gone\nyoutube-dl " + old
             + " is more than 3 years old; yt-dlp, its maintained successor, may fix this."},
        {"yt-dlp", recent, 1, "Download failed: ERROR: gone"},
        {"yt-dlp", "unknown", 1, "Download failed: ERROR: gone"},
        {"yt-dlp", old, 0, ""},
    };
    SetFolder(downloads.Path());
    SetAddress("abcd");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.downloaderName) + " " + c.version + " exit " + std::to_string(c.exitStatus));
        SystemStandIns::Setup setup;
        setup.downloaderName = c.downloaderName;
        SystemStandIns standIns(setup);
        standIns.PrintVersion(c.version);
        std::string message = c.message;
        if (const std::size_t way = message.find("\n<the way to a newer yt-dlp>"); way != std::string::npos)
            message.replace(way, std::string::npos,
                            standIns.WayToANewerYtDlp().empty() ? "" : "\n" + standIns.WayToANewerYtDlp());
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
            EXPECT_EQ(messageBoxes.Shown()[0].shownText, FitForScreen(wxString::FromUTF8(message)).utf8_string())
                << "the hint is a line of its own";
            EXPECT_EQ(standIns.Events(),
                      (std::vector<std::string>{"downloader started", "downloader ended", "version asked"}));
        }
        EXPECT_TRUE(ShowsNormalLayout());
    }
}

TEST_F(DownloadAction, ReportsADownloaderThatCannotBeFound)
{
    SystemStandIns::Setup nothing;
    nothing.downloader = false;
    SystemStandIns standIns(nothing);
    SetFolder(downloads.Path());
    SetAddress("abcd");
    ClickDownload();
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    ExpectMissingDownloaderTold(messageBoxes.Shown()[0]);
    EXPECT_TRUE(ShowsNormalLayout());
}

}  // namespace
