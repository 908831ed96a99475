// The Windows platform layer against the stand-in program: what reaches the downloader by either
// parser, how its end is reported, which program is found (and where it is never looked for), and
// how folders are made absolute and opened.
#include "platform/Platform.h"
#include "support/StandInsWindows.h"
#include "support/WxText.h"
#include "ui/DownloadRequest.h"
#include "ui/DownloadRun.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

namespace {

// The downloader found as the program finds it, run in a private folder.
platform::ProcessOutcome RunFound(const std::vector<wxString>& arguments)
{
    platform::Downloader downloader;
    platform::ProcessOutcome outcome;
    if (!platform::FindDownloader(downloader, outcome.launchFailure))
        return outcome;
    platform::PrivateFolder workingFolder;
    platform::DownloaderStop stop;
    return platform::RunDownloader(downloader, arguments, workingFolder.Path(), stop);
}

// The file manager is not waited for.
bool WaitUntilRan(const StandInsWindows& standIns, const std::string& name)
{
    for (int i = 0; i < 500 && !standIns.Ran(name); ++i)
        Sleep(10);
    return standIns.Ran(name);
}

TEST(RunDownloaderWindows, HandsOverEveryArgumentExactlyToBothParsers)
{
    StandInsWindows standIns;
    const std::vector<std::string> arguments{
        "-o",
        "C:\\My Videos\\100%% x\\%(title)s.%(ext)s",
        "C:\\My Dir\\",
        "a\\\"b",
        "\"quoted\"",
        "tab\there",
        "%PATH% ^ & | < > !x!",
        "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
        "--",
        "-leading dash",
        "",
        "    ",
    };
    const platform::ProcessOutcome outcome = RunFound(WxStrings(arguments));
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(standIns.CrtArguments(), arguments);
    EXPECT_EQ(standIns.ShellArguments(), arguments);
}

TEST(RunDownloaderWindows, ReportsTheExitStatusAndTheLinesThatExplainAFailure)
{
    const struct {
        unsigned long status;
        int expected;
    } cases[] = {{7, 7}, {0xFFFFFFFFul, -1}};
    for (const auto& c : cases) {
        StandInsWindows standIns;
        standIns.ExitWith(c.status);
        standIns.WriteToStandardError("WARNING: w\r\nERROR: first\r\nERROR: \xff\xfe not UTF-8\r\n[debug] tail\r\n");
        const platform::ProcessOutcome outcome = RunFound({"x"});
        ASSERT_TRUE(outcome.started);
        EXPECT_TRUE(outcome.exitedNormally);
        EXPECT_EQ(outcome.exitStatus, c.expected);
        EXPECT_EQ(outcome.lastErrorLine, "ERROR: \xff\xfe not UTF-8");
        EXPECT_EQ(outcome.lastStandardErrorLine, "[debug] tail");
    }
}

TEST(RunDownloaderWindows, ReadsALoudDownloaderToItsEnd)
{
    StandInsWindows standIns;
    standIns.WriteToStandardOutput(16u << 20);
    standIns.WriteToStandardError("ERROR: after the noise");
    standIns.ExitWith(1);
    const platform::ProcessOutcome outcome = RunFound({"x"});
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.lastErrorLine, "ERROR: after the noise");
}

TEST(RunDownloaderWindows, PrefersYoutubeDlAndFallsBackToYtDlp)
{
    {
        StandInsWindows youtubeDl;
        StandInsWindows::Setup successorSetup;
        successorSetup.names = {"yt-dlp"};
        StandInsWindows ytDlp(successorSetup);  // first on PATH, yet youtube-dl further on still wins
        ASSERT_TRUE(RunFound({"x"}).started);
        EXPECT_TRUE(youtubeDl.Ran());
        EXPECT_FALSE(ytDlp.Ran("yt-dlp"));
    }
    StandInsWindows::Setup successorSetup;
    successorSetup.names = {"yt-dlp"};
    StandInsWindows ytDlp(successorSetup);
    ASSERT_TRUE(RunFound({"x"}).started);
    EXPECT_TRUE(ytDlp.Ran("yt-dlp"));
}

TEST(RunDownloaderWindows, NeverRunsADownloaderFromTheWorkingFolder)
{
    TempDir planted;
    PlantStandIn(planted.Path(), "youtube-dl");
    PlantStandIn(planted.Path(), "yt-dlp");
    const WorkingFolder here(planted.Path());
    {
        StandInsWindows::Setup successorOnly;
        successorOnly.names = {"yt-dlp"};
        StandInsWindows ytDlp(successorOnly);
        ASSERT_TRUE(RunFound({"x"}).started);
        EXPECT_TRUE(ytDlp.Ran("yt-dlp"));
    }
    StandInsWindows::Setup nothing;
    nothing.names = {};
    StandInsWindows none(nothing);
    SetEnvironmentVariableW(L"PATH", (L".;;" + Wide(none.Folder())).c_str());
    const platform::ProcessOutcome outcome = RunFound({"x"});
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.launchFailure.command, "youtube-dl.exe");
    EXPECT_EQ(outcome.launchFailure.errorCode, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(FileExists(planted.Path() + "\\events")) << "a program in the working folder ran";
}

TEST(RunDownloaderWindows, NamesTheMissingDownloaderInTheSystemsWords)
{
    StandInsWindows::Setup nothing;
    nothing.names = {};
    nothing.systemFoldersOnPath = false;
    StandInsWindows none(nothing);
    const platform::ProcessOutcome outcome = RunFound({"x"});
    ASSERT_FALSE(outcome.started);
    const wxString text = DownloadFailureText(outcome).value_or("<none>");
    EXPECT_TRUE(text.StartsWith("Execution of command 'youtube-dl.exe' failed (error 2: ")) << text;
    EXPECT_GT(text.length(), wxString("Execution of command 'youtube-dl.exe' failed (error 2: )").length()) << text;
}

TEST(RunDownloadWindows, RunsInAFreshPrivateFolderOnTheUsersOwnSettingsOnly)
{
    StandInsWindows standIns;
    TempDir chosen;
    platform::DownloaderStop stop;
    ASSERT_TRUE(RunDownload(W(chosen.Path()), "abcd", stop).outcome.started);
    const std::string ranIn = standIns.RanIn();
    EXPECT_EQ(ranIn.find(chosen.Path()), std::string::npos) << ranIn;
    EXPECT_FALSE(FileExists(ranIn)) << "removed after the run";
    EXPECT_EQ(standIns.CrtArguments(),
              (std::vector<std::string>{"--ignore-config", "-o", chosen.Path() + "\\%(title)s.%(ext)s", "--", "abcd"}));

    WriteWholeFile(standIns.ConfigFolder() + "\\youtube-dl.conf", "--no-mtime\n");
    ASSERT_TRUE(RunDownload(W(chosen.Path()), "abcd", stop).outcome.started);
    EXPECT_EQ(standIns.CrtArguments(),
              (std::vector<std::string>{"--config-location", standIns.ConfigFolder() + "\\youtube-dl.conf", "-o",
                                        chosen.Path() + "\\%(title)s.%(ext)s", "--", "abcd"}));
}

// The downloader expands $NAME and ${NAME} in its template on Windows too (and %NAME%, which the
// doubled '%' keeps literal); a folder with a '$' is reached through a link.
TEST(RunDownloadWindows, ReachesAFolderWithADollarThroughALinkInThePrivateFolder)
{
    StandInsWindows standIns;
    TempDir root;
    const std::string chosen = root.Path() + "\\$HOME ${PATH}";
    platform::DownloaderStop stop;
    const platform::ProcessOutcome outcome = RunDownload(W(chosen), "abcd", stop).outcome;
    ASSERT_TRUE(outcome.started) << DownloadFailureText(outcome).value_or("").utf8_string();
    const std::string ranIn = standIns.RanIn();
    EXPECT_EQ(standIns.CrtArguments(),
              (std::vector<std::string>{"--ignore-config", "-o", ranIn + "\\folder\\%(title)s.%(ext)s", "--", "abcd"}));
    EXPECT_TRUE(FileExists(chosen)) << "made, and it outlives the link";
}

TEST(RunDownloaderWindows, AStopEndsTheDownloaderAtOnce)
{
    StandInsWindows standIns;
    standIns.SleepMs(30000);
    platform::DownloaderStop stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        stop.Request();
    });
    const auto start = std::chrono::steady_clock::now();
    TempDir chosen;
    const platform::ProcessOutcome outcome = RunDownload(W(chosen.Path()), "abcd", stop).outcome;
    stopper.join();
    EXPECT_TRUE(outcome.started);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(standIns.Events(), std::vector<std::string>{"youtube-dl started"});
}

TEST(OpenFolderWindows, TakesARelativeFolderFromTheWorkingFolder)
{
    StandInsWindows standIns;
    TempDir root;
    root.MakeFolder("Videos");
    const WorkingFolder here(root.Path());
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder("Videos", failure));
    ASSERT_TRUE(WaitUntilRan(standIns, "explorer"));
    EXPECT_EQ(standIns.CrtArguments("explorer"), std::vector<std::string>{root.Path() + "\\Videos"});
}

TEST(OpenFolderWindows, StartsExplorerOnAnExistingFolderOnly)
{
    StandInsWindows standIns;
    TempDir root;
    const std::string folder = root.MakeFolder("My Videos \xe6\x97\xa5\xe6\x9c\xac");
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder(W(folder), failure));
    ASSERT_TRUE(WaitUntilRan(standIns, "explorer"));
    EXPECT_EQ(standIns.ShellArguments("explorer"), std::vector<std::string>{folder});

    const std::string missing = root.Path() + "\\missing";
    EXPECT_FALSE(platform::OpenFolder(W(missing), failure));
    EXPECT_EQ(failure.command, W("explorer " + missing));
    WriteWholeFile(root.Path() + "\\file.mp4", "x");
    EXPECT_FALSE(platform::OpenFolder(W(root.Path() + "\\file.mp4"), failure));
}

}  // namespace
