// The Windows platform layer against the stand-in program: what reaches the downloader by either
// parser, how its end is reported, which program is found (and where it is never looked for), and
// how folders are made absolute and opened.
#include "platform/Platform.h"
#include "platform/windows/FolderLinks.h"
#include "support/StandInsWindows.h"
#include "support/WxText.h"
#include "ui/DownloadRequest.h"
#include "ui/DownloadRun.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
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
    } cases[] = {{7, 7}, {0xFFFFFFFFul, -1}, {0xC0000135ul, static_cast<int>(0xC0000135u)}};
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

    DownloadResult result;
    result.outcome = outcome;
    const wxString message = DownloadFailureMessage(result, wxDateTime::Today()).value_or("<none>");
    wchar_t self[32768];
    const std::wstring program(self, GetModuleFileNameW(nullptr, self, 32768));
    EXPECT_TRUE(message.StartsWith(text + "\n")) << message;
    for (const wxString& part : {wxString("yt-dlp.exe"), wxString(program.substr(0, program.rfind(L'\\'))),
                                 wxString("winget install yt-dlp.yt-dlp"), wxString("start Brindlewood again"),
                                 wxString("https://github.com/yt-dlp/yt-dlp/releases")})
        EXPECT_NE(message.find(part), wxString::npos) << part << " in " << message;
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
              (std::vector<std::string>{"--ignore-config", "--encoding", "utf-8", "-o",
                                        chosen.Path() + "\\%(title)s.%(ext)s", "--", "abcd"}));

    WriteWholeFile(standIns.ConfigFolder() + "\\youtube-dl.conf", "--no-mtime\n");
    ASSERT_TRUE(RunDownload(W(chosen.Path()), "abcd", stop).outcome.started);
    EXPECT_EQ(standIns.CrtArguments(),
              (std::vector<std::string>{"--config-location", standIns.ConfigFolder() + "\\youtube-dl.conf",
                                        "--encoding", "utf-8", "-o", chosen.Path() + "\\%(title)s.%(ext)s", "--",
                                        "abcd"}));
}

// Any user may make C:\etc, where the downloader would look for the system's settings.
TEST(RunDownloadWindows, NeverNamesSettingsAnotherUserCouldPlant)
{
    const std::string planted = "C:\\etc";
    ASSERT_FALSE(FileExists(planted)) << "left over: " << planted;
    struct RemovedAtTheEnd {
        ~RemovedAtTheEnd()
        {
            for (const wchar_t* name : {L"C:\\etc\\yt-dlp.conf", L"C:\\etc\\youtube-dl.conf"})
                DeleteFileW(name);
            RemoveDirectoryW(L"C:\\etc");
        }
    } removedAtTheEnd;
    CreateDirectoryW(L"C:\\etc", nullptr);
    for (const char* name : {"yt-dlp.conf", "youtube-dl.conf"})
        WriteWholeFile(planted + "\\" + name, "--exec calc.exe\n");
    for (const char* downloader : {"youtube-dl", "yt-dlp"}) {
        SCOPED_TRACE(downloader);
        StandInsWindows::Setup setup;
        setup.names = {downloader};
        StandInsWindows standIns(setup);
        TempDir chosen;
        platform::DownloaderStop stop;
        ASSERT_TRUE(RunDownload(W(chosen.Path()), "abcd", stop).outcome.started);
        const std::vector<std::string> arguments = standIns.CrtArguments(downloader);
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(arguments[0], "--ignore-config");
        for (const std::string& argument : arguments)
            EXPECT_EQ(argument.find("etc"), std::string::npos) << argument;
    }
}

// yt-dlp writes to a pipe in the ANSI code page unless told otherwise, which holds neither the
// quotation marks nor the Japanese.
TEST(RunDownloadWindows, ShowsAReasonInAnyScriptWhole)
{
    StandInsWindows standIns;
    const std::string reason = "ERROR: \xe2\x80\x9cquoted\xe2\x80\x9d 5 \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac";
    standIns.WriteReason(reason + "\r\n");
    standIns.ExitWith(1);
    TempDir chosen;
    platform::DownloaderStop stop;
    const DownloadResult result = RunDownload(W(chosen.Path()), "abcd", stop);
    EXPECT_EQ(DownloadFailureMessage(result, wxDateTime::Today()).value_or("<none>"), W("Download failed: " + reason));
}

// The downloader resolves "C:Videos" against its own working folder on C:, the private one, which
// is removed with the file; and "Videos" needs no link on Windows.
TEST(RunDownloadWindows, LandsTheFileInAFolderTypedRelativeToTheWorkingFolder)
{
    TempDir root;
    ASSERT_EQ(root.Path().rfind("C:", 0), 0u) << "the test folder is on drive C:";
    const WorkingFolder here(root.Path());
    for (const std::string typed : {"Videos", "C:Videos", "C:Deeper\\Videos"}) {
        SCOPED_TRACE(typed);
        StandInsWindows standIns;
        standIns.LandFile();
        const std::string expected = root.Path() + "\\" + typed.substr(typed.rfind(':') == 1 ? 2 : 0);
        platform::DownloaderStop stop;
        ASSERT_TRUE(RunDownload(W(typed), "abcd", stop).outcome.started);
        EXPECT_EQ(standIns.CrtArguments().at(4), expected + "\\%(title)s.%(ext)s");
        EXPECT_TRUE(FileExists(expected + "\\video.mp4")) << "the download outlives the private folder";
    }
}

TEST(FolderAsTyped, LosesTheQuotesOfACopiedPathOnly)
{
    const struct {
        const char* typed;
        const char* folder;
    } cases[] = {
        {"\"C:\\dl\\My Videos\"", "C:\\dl\\My Videos"},
        {"C:\\dl\\My Videos", "C:\\dl\\My Videos"},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"C:\\x", "\"C:\\x"},
        {"C:\\x\"", "C:\\x\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WithoutSurroundingQuotes(c.typed), c.folder) << c.typed;
}

// The program sits in the test programs' folder; a downloader put beside it is the one that runs.
TEST(RunDownloaderWindows, PrefersTheDownloaderBesideTheProgramToAnyOnPath)
{
    wchar_t self[32768];
    const std::wstring program(self, GetModuleFileNameW(nullptr, self, 32768));
    const std::string ownFolder = wxString(program.substr(0, program.rfind(L'\\'))).utf8_string();
    PlantStandIn(ownFolder, "yt-dlp");
    StandInsWindows onPath;  // youtube-dl, which would win if both were on PATH
    const bool started = RunFound({"x"}).started;
    const bool besideRan = FileExists(ownFolder + "\\yt-dlp-crt-args");
    for (const char* file : {"yt-dlp.exe", "yt-dlp-crt-args", "yt-dlp-shell-args", "yt-dlp-folder", "events"})
        DeleteFileW(Wide(ownFolder + "\\" + file).c_str());
    ASSERT_TRUE(started);
    EXPECT_TRUE(besideRan);
    EXPECT_FALSE(onPath.Ran());
}

// The downloader expands $NAME and ${NAME} in its template on Windows too (and %NAME%, which the
// doubled '%' keeps literal); a folder with a '$' is reached through a junction, or a symbolic link
// for a share. A link is used only once it leads to the folder: Wine 8 makes no junction and
// reports success for a symbolic link it does not make, and real Windows refuses a symbolic link
// without a privilege. Either way the file lands in the folder chosen, or nothing runs.
TEST(RunDownloadWindows, ReachesAFolderWithADollarOnlyThroughALinkThatLeadsThere)
{
    for (const bool symbolicOnly : {false, true}) {
        SCOPED_TRACE(symbolicOnly ? "symbolic link" : "junction");
        platform::UseSymbolicLinksOnly(symbolicOnly);
        StandInsWindows standIns;
        standIns.LandFile();
        TempDir root;
        const std::string chosen = root.Path() + "\\$HOME ${PATH} media$";
        platform::DownloaderStop stop;
        const platform::ProcessOutcome outcome = RunDownload(W(chosen), "abcd", stop).outcome;
        platform::UseSymbolicLinksOnly(false);
        EXPECT_TRUE(FileExists(chosen)) << "made, and it outlives the link";
        if (outcome.started) {
            const std::string ranIn = standIns.RanIn();
            EXPECT_EQ(standIns.CrtArguments().at(4), ranIn + "\\folder\\%(title)s.%(ext)s");
            EXPECT_TRUE(FileExists(chosen + "\\video.mp4")) << "written through the link";
        } else {
            EXPECT_FALSE(standIns.Ran()) << "nothing runs without a link that leads there";
            EXPECT_EQ(outcome.folderFailure.kind, platform::FolderFailure::Kind::DownloadFolder);
            EXPECT_EQ(outcome.folderFailure.folder, W(chosen));
            EXPECT_NE(outcome.folderFailure.errorCode, 0);
            const wxString text = DownloadFailureText(outcome).value_or("<none>");
            EXPECT_TRUE(text.StartsWith(W("Could not use the folder '" + chosen + "' (error "))) << text;
            std::printf("note: no link to the folder here (error %d); the download was refused\n",
                        outcome.folderFailure.errorCode);
        }
    }
}

// Names differ in case, separators, dots and trailing separators and still name one folder; a
// folder reached through a junction is the junction's target, also below it where nothing is made
// yet. Wine 8 makes no junction: those cases then say so and are left out.
TEST(SameFolderWindows, FoldsNamesAsTheSystemDoesAndFollowsJunctions)
{
    TempDir root;
    const std::string real = root.MakeFolder("Real");
    const WorkingFolder inRoot(root.Path());
    struct Case {
        std::string first, second;
        bool same;
    };
    std::vector<Case> cases{
        {real, "real", true},
        {real, root.Path() + "\\REAL\\", true},
        {real, root.Path() + "/Real/.", true},
        {real, ".\\other\\..\\Real", true},
        {real + "\\yt-dlp", "real\\\\Yt-Dlp\\", true},  // neither exists yet
        {real + "\\yt-dlp", real + "\\sub\\..\\yt-dlp", true},
        {real, root.Path(), false},
        {real + "\\yt-dlp", real + "\\youtube-dl", false},
    };
    const std::string junction = root.Path() + "\\junction";
    if (const DWORD error = platform::MakeFolderLink(W(junction), W(real))) {
        std::printf("note: no junction here (error %lu); the junction cases were left out\n", error);
    } else {
        cases.push_back({real, junction, true});
        cases.push_back({real + "\\yt-dlp", "junction\\yt-dlp", true});
        cases.push_back({root.Path(), junction, false});
    }
    for (const Case& c : cases)
        EXPECT_EQ(platform::SameFolder(W(c.first), W(c.second)), c.same) << c.first << " and " << c.second;
    RemoveDirectoryW(Wide(junction).c_str());
}

// The user's settings folders (here the stand-ins' own) and the downloaders' folders inside them,
// however they are typed.
TEST(RunDownloadWindows, RefusesTheDownloadersSettingsFolders)
{
    StandInsWindows standIns;
    const std::string settings = standIns.ConfigFolder();
    for (const std::string& folder : {settings, settings + "\\YT-DLP\\", settings + "/youtube-dl/."})
        EXPECT_TRUE(IsDownloaderSettingsFolder(W(folder))) << folder;
    for (const std::string& folder : {settings + "\\yt-dlp\\videos", standIns.Folder()})
        EXPECT_FALSE(IsDownloaderSettingsFolder(W(folder))) << folder;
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
