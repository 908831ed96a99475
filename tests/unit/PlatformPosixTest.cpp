// The platform layer against stand-in programs: what reaches the downloader, how its end is
// reported, and which program is found.
#include "platform/Platform.h"
#include "support/StandIns.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

std::vector<wxString> Wide(const std::vector<std::string>& arguments)
{
    std::vector<wxString> wide;
    for (const std::string& argument : arguments)
        wide.push_back(W(argument));
    return wide;
}

TEST(RunDownloader, HandsOverEveryArgumentExactlyWithNoShell)
{
    StandIns standIns;
    const std::vector<std::string> arguments{
        "-o",
        "/tmp/My Videos/100%% \"quoted\" 'single' back\\slash/%(title)s.%(ext)s",
        "--",
        "https://example.org/a b?c=$(touch x)&d=`id`;e|f>g *",
        "--exec=touch pwned",
        "    ",
        "line\nbreak",
        "z\xc3\xb6\xc3\xab \xe8\xa7\x86\xe9\xa2\x91",
        "",
    };
    const platform::ProcessOutcome outcome = platform::RunDownloader(Wide(arguments));
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(standIns.DownloaderArguments(), arguments);
}

TEST(RunDownloader, ReportsExitStatusAndTheLinesThatExplainAFailure)
{
    StandIns standIns;
    standIns.ExitWith(7);
    standIns.WriteToStandardError("WARNING: w\nERROR: first\nERROR: \xff\xfe not UTF-8\n[debug] tail\n");
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.exitStatus, 7);
    EXPECT_EQ(outcome.lastErrorLine, "ERROR: \xff\xfe not UTF-8");
    EXPECT_EQ(outcome.lastStandardErrorLine, "[debug] tail");
}

TEST(RunDownloader, ReportsADownloaderEndedBySignal)
{
    StandIns standIns;
    standIns.KillItselfWith(SIGKILL);
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
    ASSERT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.exitedNormally);
    EXPECT_EQ(outcome.signalNumber, SIGKILL);
}

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(RunDownloader, ReadsALoudDownloaderToItsEndInBoundedMemory)
{
    StandIns standIns;
    standIns.WriteToStandardOutput(64u << 20);
    standIns.WriteToStandardError("ERROR: after the noise");
    standIns.ExitWith(1);
    const long before = PeakResidentKiB();
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.lastErrorLine, "ERROR: after the noise");
    EXPECT_LT(PeakResidentKiB() - before, 16 * 1024) << "the output must not be kept";
}

TEST(RunDownloader, WaitsForTheDownloaderNotForWhatItLeftRunning)
{
    StandIns standIns;
    // The downloader exits at once while a child it started keeps both pipes open for half a minute.
    WriteWholeFile(standIns.Folder() + "/youtube-dl", "#!/bin/sh\nsleep 30 &\nexit 4\n", true);
    const auto start = std::chrono::steady_clock::now();
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
    EXPECT_EQ(outcome.exitStatus, 4);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(RunDownloader, PrefersYoutubeDlAndFallsBackToYtDlp)
{
    {
        StandIns youtubeDl;
        StandIns::Setup successorSetup;
        successorSetup.downloaderName = "yt-dlp";
        successorSetup.pathAfter = youtubeDl.Folder() + ":/usr/bin:/bin";
        StandIns ytDlp(successorSetup);  // first on PATH, yet youtube-dl further on still wins
        ASSERT_TRUE(platform::RunDownloader({"x"}).started);
        EXPECT_TRUE(youtubeDl.DownloaderRan());
        EXPECT_FALSE(ytDlp.DownloaderRan());
    }
    StandIns::Setup successorSetup;
    successorSetup.downloaderName = "yt-dlp";
    StandIns ytDlp(successorSetup);
    ASSERT_TRUE(platform::RunDownloader({"x"}).started);
    EXPECT_TRUE(ytDlp.DownloaderRan());
}

TEST(RunDownloader, NeverRunsAProgramFromTheWorkingDirectory)
{
    TempDir workingDirectory;
    WriteWholeFile(workingDirectory.Path() + "/youtube-dl", "#!/bin/sh\ntouch ran\n", true);
    WriteWholeFile(workingDirectory.Path() + "/yt-dlp", "#!/bin/sh\ntouch ran\n", true);
    StandIns::Setup nothing;
    nothing.downloader = false;
    nothing.pathAfter = ":.:" + std::string("relative/bin");
    StandIns empty(nothing);
    const std::string saved = std::filesystem::current_path();
    std::filesystem::current_path(workingDirectory.Path());
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
    std::filesystem::current_path(saved);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.launchFailure.command, "youtube-dl");
    EXPECT_EQ(outcome.launchFailure.errorCode, ENOENT);
    EXPECT_FALSE(FileExists(workingDirectory.Path() + "/ran"));
}

TEST(RunDownloader, ReportsWhyItCouldNotStart)
{
    StandIns::Setup nothing;
    nothing.downloader = false;
    nothing.pathAfter = "";
    {
        StandIns empty(nothing);
        const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(outcome.launchFailure.command, "youtube-dl");
        EXPECT_EQ(outcome.launchFailure.errorCode, ENOENT);
    }
    {
        StandIns notExecutable(nothing);
        WriteWholeFile(notExecutable.Folder() + "/youtube-dl", "#!/bin/sh\n");
        const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(outcome.launchFailure.command, "youtube-dl");
        EXPECT_EQ(outcome.launchFailure.errorCode, EACCES);
    }
    {
        StandIns notAProgram(nothing);
        const std::string path = notAProgram.Folder() + "/youtube-dl";
        WriteWholeFile(path, std::string("\x7f" "ELF garbage", 12), true);
        const platform::ProcessOutcome outcome = platform::RunDownloader({"x"});
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(outcome.launchFailure.command, W(path));
        EXPECT_EQ(outcome.launchFailure.errorCode, ENOEXEC);
    }
}

TEST(RunDownloader, RunsInAGivenWorkingFolderMadeWhenMissing)
{
    StandIns standIns;
    TempDir root;
    const std::string folder = root.Path() + "/new/$HOME/deeper";
    const platform::ProcessOutcome outcome = platform::RunDownloader({"x"}, W(folder));
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(standIns.DownloaderFolder(), std::filesystem::canonical(folder).string());

    WriteWholeFile(root.Path() + "/a file", "x");
    const platform::ProcessOutcome blocked = platform::RunDownloader({"y"}, W(root.Path() + "/a file/inside"));
    EXPECT_FALSE(blocked.started);
    EXPECT_EQ(blocked.launchFailure.errorCode, ENOTDIR);
    EXPECT_EQ(standIns.DownloaderArguments(), std::vector<std::string>{"x"}) << "the second run never started";
}

std::vector<std::string> WaitForOpenerArguments(const StandIns& standIns)
{
    for (int i = 0; i < 500 && standIns.Events().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return standIns.OpenerArguments();
}

TEST(OpenFolder, StartsTheOpenerOnTheAbsoluteFolder)
{
    StandIns standIns;
    TempDir root;
    const std::string folder = root.MakeFolder("My Videos/-x %");
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder(W(folder), failure));
    EXPECT_EQ(WaitForOpenerArguments(standIns), std::vector<std::string>{folder});
}

// Moves into a folder for the length of a test.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

TEST(OpenFolder, MakesARelativeFolderAbsoluteSoItIsNeverReadAsAnOptionOrAnAddress)
{
    StandIns standIns;
    TempDir root;
    const std::string expected = root.MakeFolder("-v");
    WorkingFolder inRoot(root.Path());
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder(W("-v"), failure));
    EXPECT_EQ(WaitForOpenerArguments(standIns), std::vector<std::string>{expected});
    EXPECT_EQ(platform::AbsoluteFolder(W("https://example.org")),
              W(std::filesystem::current_path().string() + "/https://example.org"));
    EXPECT_EQ(platform::AbsoluteFolder(W("/already/absolute")), W("/already/absolute"));
}

TEST(OpenFolder, RefusesAPathThatIsNotAnExistingFolder)
{
    StandIns standIns;
    TempDir root;
    WriteWholeFile(root.Path() + "/notes.desktop", "[Desktop Entry]\n");
    const struct {
        std::string path;
        int errorCode;
    } cases[] = {
        {root.Path() + "/notes.desktop", ENOTDIR},  // the opener would start the file's own program
        {root.Path() + "/never made", ENOENT},
        {root.Path() + "/notes.desktop/x", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        platform::LaunchFailure failure;
        EXPECT_FALSE(platform::OpenFolder(W(c.path), failure));
        EXPECT_EQ(failure.command, W("xdg-open " + c.path));
        EXPECT_EQ(failure.errorCode, c.errorCode);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(standIns.Events().empty()) << "the opener never ran";
}

TEST(OpenFolder, ReportsAMissingOpener)
{
    StandIns::Setup noOpener;
    noOpener.opener = false;
    noOpener.pathAfter = "";
    StandIns standIns(noOpener);
    platform::LaunchFailure failure;
    EXPECT_FALSE(platform::OpenFolder(W("/tmp"), failure));
    EXPECT_EQ(failure.command, "xdg-open");
    EXPECT_EQ(failure.errorCode, ENOENT);
}

}  // namespace
