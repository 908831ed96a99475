// The Windows platform layer against the stand-in program: what reaches the downloader by either
// parser, how its end is reported, which program is found (and where it is never looked for), and
// how folders are made absolute and opened.
#include "platform/Platform.h"
#include "support/StandInsWindows.h"
#include "ui/DownloadRequest.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

std::vector<wxString> WideAll(const std::vector<std::string>& arguments)
{
    std::vector<wxString> wide;
    for (const std::string& argument : arguments)
        wide.push_back(W(argument));
    return wide;
}

// Runs the test in another working folder and comes back.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder)
    {
        wchar_t current[MAX_PATH];
        saved_.assign(current, GetCurrentDirectoryW(MAX_PATH, current));
        SetCurrentDirectoryW(Wide(folder).c_str());
    }
    ~WorkingFolder() { SetCurrentDirectoryW(saved_.c_str()); }

private:
    std::wstring saved_;
};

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
    const platform::ProcessOutcome outcome = platform::RunDownloader(WideAll(arguments));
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
        const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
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
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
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
        ASSERT_TRUE(platform::RunDownloader({"x"}).started);
        EXPECT_TRUE(youtubeDl.Ran());
        EXPECT_FALSE(ytDlp.Ran("yt-dlp"));
    }
    StandInsWindows::Setup successorSetup;
    successorSetup.names = {"yt-dlp"};
    StandInsWindows ytDlp(successorSetup);
    ASSERT_TRUE(platform::RunDownloader({"x"}).started);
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
        ASSERT_TRUE(platform::RunDownloader({"x"}).started);
        EXPECT_TRUE(ytDlp.Ran("yt-dlp"));
    }
    StandInsWindows::Setup nothing;
    nothing.names = {};
    StandInsWindows none(nothing);
    SetEnvironmentVariableW(L"PATH", (L".;;" + Wide(none.Folder())).c_str());
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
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
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
    ASSERT_FALSE(outcome.started);
    const wxString text = DownloadFailureText(outcome).value_or("<none>");
    EXPECT_TRUE(text.StartsWith("Execution of command 'youtube-dl.exe' failed (error 2: ")) << text;
    EXPECT_GT(text.length(), wxString("Execution of command 'youtube-dl.exe' failed (error 2: )").length()) << text;
}

TEST(RunDownloaderWindows, RunsInTheWorkingFolderItIsGivenMakingItFirst)
{
    StandInsWindows standIns;
    TempDir root;
    const std::string folder = root.Path() + "\\new\\caf\xc3\xa9 $HOME";
    ASSERT_TRUE(platform::RunDownloader({"x"}, W(folder)).started);
    EXPECT_EQ(standIns.RanIn(), folder);
}

TEST(AbsoluteFolderWindows, LeavesFullPathsAloneAndResolvesTheRest)
{
    TempDir root;
    const WorkingFolder here(root.Path());
    const struct {
        const char* folder;
        std::string expected;
    } cases[] = {
        {"C:\\Videos", "C:\\Videos"},
        {"c:/Videos/", "c:/Videos/"},
        {"\\\\server\\share\\Videos", "\\\\server\\share\\Videos"},
        {"Videos", root.Path() + "\\Videos"},
        {"subtitle:x", root.Path() + "\\subtitle:x"},
        {"\\Videos", root.Path().substr(0, 2) + "\\Videos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(platform::AbsoluteFolder(W(c.folder)), W(c.expected));
    }
}

TEST(OpenFolderWindows, StartsExplorerOnAnExistingFolderOnly)
{
    StandInsWindows standIns;
    TempDir root;
    const std::string folder = root.MakeFolder("My Videos \xe6\x97\xa5\xe6\x9c\xac");
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder(W(folder), failure));
    ASSERT_TRUE([&] {
        for (int i = 0; i < 500 && !standIns.Ran("explorer"); ++i)
            Sleep(10);
        return standIns.Ran("explorer");
    }());
    EXPECT_EQ(standIns.ShellArguments("explorer"), std::vector<std::string>{folder});

    const std::string missing = root.Path() + "\\missing";
    EXPECT_FALSE(platform::OpenFolder(W(missing), failure));
    EXPECT_EQ(failure.command, W("explorer " + missing));
    WriteWholeFile(root.Path() + "\\file.mp4", "x");
    EXPECT_FALSE(platform::OpenFolder(W(root.Path() + "\\file.mp4"), failure));
}

}  // namespace
