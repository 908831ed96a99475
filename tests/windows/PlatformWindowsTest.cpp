// The Windows platform layer against the stand-in program: what reaches the downloader by either
// parser, how its end is reported, which program is found (and where it is never looked for), and
// how folders are made absolute and opened.
#include "platform/Platform.h"
#include "platform/windows/FolderLinks.h"
#include "support/StandInsWindows.h"
#include "support/TempDir.h"
#include "support/WxText.h"
#include "ui/FailureTexts.h"
#include "ui/DownloadRun.h"
#include "ui/NewerDownloaderAdvice.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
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
bool WaitUntilExplorerStarted(const StandInsWindows& standIns)
{
    for (int i = 0; i < 500 && !standIns.ExplorerStarted(); ++i)
        Sleep(10);
    return standIns.ExplorerStarted();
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

// The test program's own folder, where the program looks for a downloader first.
std::string OwnFolder()
{
    wchar_t self[32768];
    const std::wstring program(self, GetModuleFileNameW(nullptr, self, 32768));
    return wxString(program.substr(0, program.rfind(L'\\'))).utf8_string();
}

// A stand-in copied beside the test program for as long as this object lives, with what it records.
class BesideTheProgram {
public:
    explicit BesideTheProgram(const std::string& name) : name_(name) { PlantStandIn(OwnFolder(), name); }
    ~BesideTheProgram()
    {
        for (const std::string& file :
             {name_ + ".exe", name_ + "-crt-args", name_ + "-shell-args", name_ + "-folder", std::string("events")})
            DeleteFileW(Wide(OwnFolder() + "\\" + file).c_str());
    }
    bool Ran() const { return FileExists(OwnFolder() + "\\" + name_ + "-crt-args"); }

private:
    std::string name_;
};

// An old youtube-dl left in any folder never wins over a yt-dlp in another, beside the program or
// on PATH; it runs only where there is no yt-dlp at all.
TEST(RunDownloaderWindows, PrefersYtDlpWhereverItIsAndFallsBackToYoutubeDl)
{
    StandInsWindows::Setup successorSetup;
    successorSetup.names = {"yt-dlp"};
    StandInsWindows::Setup oldSetup;
    oldSetup.names = {"youtube-dl"};
    {
        StandInsWindows ytDlp(successorSetup);
        StandInsWindows youtubeDl(oldSetup);  // first on PATH
        ASSERT_TRUE(RunFound({"x"}).started);
        EXPECT_TRUE(ytDlp.Ran("yt-dlp"));
        EXPECT_FALSE(youtubeDl.Ran());
    }
    {
        const BesideTheProgram youtubeDl("youtube-dl");
        StandInsWindows ytDlp(successorSetup);
        ASSERT_TRUE(RunFound({"x"}).started);
        EXPECT_TRUE(ytDlp.Ran("yt-dlp"));
        EXPECT_FALSE(youtubeDl.Ran());
    }
    StandInsWindows youtubeDl(oldSetup);
    ASSERT_TRUE(RunFound({"x"}).started);
    EXPECT_TRUE(youtubeDl.Ran());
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
    EXPECT_EQ(outcome.launchFailure.command, "yt-dlp.exe");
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
    EXPECT_TRUE(text.StartsWith("Execution of command 'yt-dlp.exe' failed (error 2: ")) << text;
    EXPECT_GT(text.length(), wxString("Execution of command 'yt-dlp.exe' failed (error 2: )").length()) << text;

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
    EXPECT_EQ(standIns.CrtArguments(), (std::vector<std::string>{"--ignore-config", "--encoding", "utf-8", "-o",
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
    for (const char* name : {"yt-dlp", "youtube-dl"}) {
        SCOPED_TRACE(name);
        const BesideTheProgram beside(name);
        StandInsWindows::Setup sameName;
        sameName.names = {name};
        StandInsWindows onPath(sameName);
        ASSERT_TRUE(RunFound({"x"}).started);
        EXPECT_TRUE(beside.Ran());
        EXPECT_FALSE(onPath.Ran(name));
    }
}

// The names of the program's private folders in the user's temporary folder, in order.
std::vector<std::string> PrivateFoldersInTemp()
{
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((std::wstring(temporary, length) + L"brindlewood-*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(wxString(entry.cFileName).utf8_string());
    while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// The downloader expands $NAME and ${NAME} in its template on Windows too (and %NAME%, which the
// doubled '%' keeps literal); a folder with a '$' is reached through a junction, or a symbolic link
// for a share, in a private folder beside the one the downloader runs in, removed with the link
// after the run. A link is used only once it leads to the folder: Wine 8 makes no junction and
// reports success for a symbolic link it does not make, and real Windows refuses a symbolic link
// without a privilege. Either way the file lands in the folder chosen, or nothing runs.
TEST(RunDownloadWindows, ReachesAFolderWithADollarOnlyThroughALinkThatLeadsThere)
{
    for (const bool symbolicOnly : {false, true}) {
        SCOPED_TRACE(symbolicOnly ? "symbolic link" : "junction");
        platform::native::UseSymbolicLinksOnly(symbolicOnly);
        StandInsWindows standIns;
        standIns.LandFile();
        TempDir root;
        const std::string parent = root.Path() + "\\$HOME ${PATH} media$";
        const std::string chosen = parent + "\\sub";
        const std::vector<std::string> privateFolders = PrivateFoldersInTemp();
        platform::DownloaderStop stop;
        const platform::ProcessOutcome outcome = RunDownload(W(chosen), "abcd", stop).outcome;
        platform::native::UseSymbolicLinksOnly(false);
        EXPECT_EQ(PrivateFoldersInTemp(), privateFolders) << "the link's private folder goes, as the run's does";
        if (outcome.started)
            EXPECT_TRUE(FileExists(chosen)) << "made, and it outlives the link";
        else
            EXPECT_FALSE(FileExists(parent)) << "nothing is left of a folder made for a download that never ran";
        if (outcome.started) {
            const std::string ranIn = standIns.RanIn();
            const std::string templateArgument = standIns.CrtArguments().at(4);
            const std::string throughLink = "\\folder\\%(title)s.%(ext)s";
            ASSERT_GT(templateArgument.size(), throughLink.size()) << templateArgument;
            const std::string linkFolder = templateArgument.substr(0, templateArgument.size() - throughLink.size());
            EXPECT_EQ(templateArgument.substr(linkFolder.size()), throughLink);
            EXPECT_EQ(linkFolder.substr(0, linkFolder.rfind('\\')), ranIn.substr(0, ranIn.rfind('\\')));
            EXPECT_NE(linkFolder, ranIn);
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
    if (const DWORD error = platform::native::MakeFolderLink(W(junction), W(real))) {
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
    ASSERT_TRUE(WaitUntilExplorerStarted(standIns));
    EXPECT_EQ(standIns.ExplorerArguments(), std::vector<std::string>{root.Path() + "\\Videos"});
}

TEST(OpenFolderWindows, StartsExplorerOnAnExistingFolderOnly)
{
    StandInsWindows standIns;
    TempDir root;
    const std::string folder = root.MakeFolder("My Videos \xe6\x97\xa5\xe6\x9c\xac");
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder(W(folder), failure));
    ASSERT_TRUE(WaitUntilExplorerStarted(standIns));
    EXPECT_EQ(standIns.ExplorerArguments(), std::vector<std::string>{folder});

    const std::string missing = root.Path() + "\\missing";
    EXPECT_FALSE(platform::OpenFolder(W(missing), failure));
    EXPECT_EQ(failure.command, W("explorer " + missing));
    WriteWholeFile(root.Path() + "\\file.mp4", "x");
    EXPECT_FALSE(platform::OpenFolder(W(root.Path() + "\\file.mp4"), failure));
}

// What the user typed, made whole as Windows itself makes and opens a folder: the downloader and
// the file manager get the same folder.
TEST(WholeFolderWindows, MakesATypedFolderWholeAsWindowsDoes)
{
    TempDir root;
    const std::string deeper = root.MakeFolder("deeper");
    const WorkingFolder here(deeper);
    const ScopedVariable profile(L"USERPROFILE", root.Path() + "\\Profile");
    const struct {
        std::string typed, whole;
    } cases[] = {
        {"%USERPROFILE%\\Videos", root.Path() + "\\Profile\\Videos"},
        {"%userprofile%", root.Path() + "\\Profile"},
        {"%BRINDLEWOOD_UNSET_NAME%\\x", deeper + "\\%BRINDLEWOOD_UNSET_NAME%\\x"},
        {"100%\\50%", deeper + "\\100%\\50%"},
        {"C:\\dl\\Trail. \\x..", "C:\\dl\\Trail\\x"},
        {"C:\\Videos.", "C:\\Videos"},
        {"C:\\Videos. . ", "C:\\Videos"},
        {"C:\\dl\\My Videos\\", "C:\\dl\\My Videos\\"},
        {"C:/Videos/$x", "C:\\Videos\\$x"},
        {"..\\$x", root.Path() + "\\$x"},
        {"Videos", deeper + "\\Videos"},
        {"\\\\server\\share\\a. \\b", "\\\\server\\share\\a\\b"},
        {"\\\\?\\C:\\as is.", "\\\\?\\C:\\as is."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WholeFolder(W(c.typed)), W(c.whole)) << c.typed;
}

// The stand-in names folders as yt-dlp does ('#' for a dot or blank that ends a name): the file
// lands where Windows would have made the folder, and the file manager opens that folder.
TEST(RunDownloadWindows, LandsTheFileWhereTheUserMeantAndOpensThatFolder)
{
    TempDir root;
    const ScopedVariable profile(L"USERPROFILE", root.Path() + "\\Profile");
    std::string longFolder = root.Path() + "\\long";
    while (longFolder.size() < 300)
        longFolder += "\\" + std::string(40, 'd');
    const struct {
        std::string typed, meant;
    } cases[] = {
        {"%USERPROFILE%\\Videos", root.Path() + "\\Profile\\Videos"},
        {root.Path() + "\\Trail. \\x..", root.Path() + "\\Trail\\x"},
        {root.Path() + "\\Videos.", root.Path() + "\\Videos"},
        {longFolder, longFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        StandInsWindows standIns;
        standIns.LandFile();
        platform::DownloaderStop stop;
        ASSERT_TRUE(RunDownload(W(c.typed), "abcd", stop).outcome.started);
        EXPECT_TRUE(FileExists(c.meant + "\\video.mp4")) << standIns.CrtArguments().at(4);
        platform::LaunchFailure failure;
        ASSERT_TRUE(platform::OpenFolder(W(c.typed), failure)) << failure.command;
        ASSERT_TRUE(WaitUntilExplorerStarted(standIns));
        EXPECT_EQ(standIns.ExplorerArguments(), std::vector<std::string>{c.meant});
    }
    EXPECT_FALSE(FileExists(root.Path() + "\\Videos#")) << "the downloader was given a name Windows would not make";
}

// A file's or folder's access list as the system reports it: whom it allows (as "S-1-..."), sorted,
// whether each of them has full control, and whether the list is protected from what the folder
// above passes down.
struct AccessList {
    std::vector<std::wstring> allowed;
    bool fullControlEach = true;
    bool isProtected = false;
};

AccessList ReadAccessList(const std::wstring& path)
{
    AccessList read;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                              &descriptor)
        != ERROR_SUCCESS)
        return read;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    read.isProtected = control & SE_DACL_PROTECTED;
    for (DWORD i = 0; list && i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry) || static_cast<ACE_HEADER*>(entry)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        read.fullControlEach = read.fullControlEach && (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
        wchar_t* sid = nullptr;
        if (ConvertSidToStringSidW(&allowed->SidStart, &sid)) {
            read.allowed.push_back(sid);
            LocalFree(sid);
        }
    }
    LocalFree(descriptor);
    std::sort(read.allowed.begin(), read.allowed.end());
    return read;
}

std::wstring ThisUsersSid()
{
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    alignas(TOKEN_USER) char user[256];
    DWORD size = 0;
    const bool known = GetTokenInformation(token, TokenUser, user, sizeof user, &size);
    CloseHandle(token);
    wchar_t* sid = nullptr;
    if (!known || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &sid))
        return {};
    std::wstring text(sid);
    LocalFree(sid);
    return text;
}

// The private folder lists its own entries, passed on to what is made inside, and inherits none:
// here the temporary folder lets every signed-in user change what is in it, as C:\Temp may. Wine
// may keep no access list of its own for a file and make one up from the owner's permissions: the
// temporary folder's list, read back, tells.
TEST(PrivateFolderWindows, ListsOnlyThisUserSystemAndAdministratorsAndInheritsNothing)
{
    TempDir shared;
    PSECURITY_DESCRIPTOR everyone = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;0x1301bf;;;AU)(A;OICI;FA;;;WD)",
                                                                     SDDL_REVISION_1, &everyone, nullptr));
    const bool set = SetFileSecurityW(Wide(shared.Path()).c_str(), DACL_SECURITY_INFORMATION, everyone);
    LocalFree(everyone);
    ASSERT_TRUE(set);
    const ScopedVariable tmp(L"TMP", shared.Path());
    const ScopedVariable temp(L"TEMP", shared.Path());

    platform::PrivateFolder folder;
    ASSERT_TRUE(folder.Made());
    ASSERT_EQ(folder.Path().rfind(W(shared.Path()), 0), 0u) << folder.Path();
    const std::wstring inside = folder.Path().ToStdWstring() + L"\\made inside";
    ASSERT_TRUE(CreateDirectoryW(inside.c_str(), nullptr));

    if (ReadAccessList(Wide(shared.Path())).allowed != std::vector<std::wstring>{L"S-1-1-0", L"S-1-5-11"}) {
        std::printf("note: this system keeps no access list of a folder's own; the lists were left unread\n");
        return;
    }
    std::vector<std::wstring> expected{ThisUsersSid(), L"S-1-5-18", L"S-1-5-32-544"};
    std::sort(expected.begin(), expected.end());
    for (const std::wstring& path : {folder.Path().ToStdWstring(), inside}) {
        SCOPED_TRACE(wxString(path).utf8_string());
        const AccessList list = ReadAccessList(path);
        EXPECT_EQ(list.allowed, expected);
        EXPECT_TRUE(list.fullControlEach);
        if (path != inside) {
            EXPECT_TRUE(list.isProtected) << "the list inherits nothing from the temporary folder";
        }
    }
}

// Whoever may add files to a folder may plant a link there under the name the downloader writes to
// (a hard link, or a symbolic link in developer mode), and Windows follows it: such a folder is
// refused before anything runs; one only the user, SYSTEM and the Administrators may change is not.
TEST(RunDownloadWindows, RefusesAFolderAnotherUserMayChangeAndRunsNothing)
{
    StandInsWindows standIns;
    const struct {
        const char* name;
        std::wstring list;
        bool refused;
    } cases[] = {
        {"Authenticated Users may modify, as on a second drive's root", L"D:P(A;OICI;0x1301bf;;;AU)(A;OICI;FA;;;SY)",
         true},
        {"Everyone may add files", L"D:P(A;;0x2;;;WD)(A;OICI;FA;;;SY)", true},
        {"only the user, SYSTEM and the Administrators", L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir chosen;
        const std::wstring list = c.list + L"(A;OICI;FA;;;" + ThisUsersSid() + L")";
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(
            ConvertStringSecurityDescriptorToSecurityDescriptorW(list.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
        const bool set = SetFileSecurityW(Wide(chosen.Path()).c_str(), DACL_SECURITY_INFORMATION, descriptor);
        LocalFree(descriptor);
        ASSERT_TRUE(set);
        const std::vector<std::wstring> kept = ReadAccessList(Wide(chosen.Path())).allowed;
        const bool othersListed = std::find_if(kept.begin(), kept.end(),
                                               [](const std::wstring& sid) {
                                                   return sid == L"S-1-5-11" || sid == L"S-1-1-0";
                                               })
                                  != kept.end();
        if (c.refused && !othersListed) {
            std::printf("note: this system keeps no access list of a folder's own; \"%s\" was left out\n", c.name);
            continue;
        }
        platform::DownloaderStop stop;
        const DownloadResult result = RunDownload(W(chosen.Path()), "abcd", stop);
        EXPECT_EQ(result.outcome.started, !c.refused);
        if (c.refused) {
            EXPECT_EQ(result.outcome.folderFailure.kind, platform::FolderFailure::Kind::SharedDownloadFolder);
            EXPECT_EQ(DownloadFailureMessage(result, wxDateTime::Now()).value_or(wxString()).utf8_string(),
                      "Other users may change what is in the folder '" + chosen.Path()
                          + "': one of them could make the download overwrite any file of yours. Please choose a "
                            "folder of your own, which only you can change.");
        }
    }
}

// A program called explorer.exe in a folder on PATH is never the file manager: the shell's own is
// started by its full path, and shows the folder in a window of its own.
TEST(OpenFolderWindows, StartsTheShellsOwnExplorerNeverOneOnPath)
{
    StandInsWindows::Setup onPath;
    onPath.names = {"youtube-dl", "explorer"};
    StandInsWindows standIns(onPath);
    TempDir root;
    const std::string name = "Opened by the shell " + std::to_string(GetCurrentProcessId());
    const std::string folder = root.MakeFolder(name);
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder(W(folder), failure)) << failure.command;
    HWND shown = nullptr;
    for (int i = 0; i < 3000 && !shown; ++i, Sleep(10))
        EnumWindows(
            [](HWND window, LPARAM found) -> BOOL {
                wchar_t title[512] = L"";
                GetWindowTextW(window, title, 512);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == GetCurrentProcessId() || !std::wcsstr(title, L"Opened by the shell "))
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&shown));
    EXPECT_NE(shown, nullptr) << "no window of the shell's explorer shows the folder";
    if (shown)
        PostMessageW(shown, WM_CLOSE, 0, 0);
    Sleep(500);
    EXPECT_FALSE(standIns.Ran("explorer"));
}

// A downloader that ignored --encoding wrote in the ANSI code page: its reason is read in that code
// page (a cp1251 "Запрещено" would otherwise read "Çàïðåùåíî").
TEST(RunDownloadWindows, ReadsAReasonNotInUtf8InTheAnsiCodePage)
{
    const struct {
        UINT codePage;
        std::string bytes, text;
    } cases[] = {
        {1252, "ERROR: 5 \x80 caf\xe9", "ERROR: 5 \xe2\x82\xac caf\xc3\xa9"},
        {1251, "ERROR: \xc7\xe0\xef\xf0\xe5\xf9\xe5\xed\xee",
         "ERROR: \xd0\x97\xd0\xb0\xd0\xbf\xd1\x80\xd0\xb5\xd1\x89\xd0\xb5\xd0\xbd\xd0\xbe"},
    };
    bool tried = false;
    for (const auto& c : cases) {
        if (c.codePage != GetACP())
            continue;
        tried = true;
        StandInsWindows standIns;
        standIns.WriteToStandardError(c.bytes + "\r\n");
        standIns.ExitWith(1);
        TempDir chosen;
        platform::DownloaderStop stop;
        const DownloadResult result = RunDownload(W(chosen.Path()), "abcd", stop);
        EXPECT_EQ(DownloadFailureText(result.outcome).value_or("<none>"), W("Download failed: " + c.text));
    }
    if (!tried)
        std::printf("note: no case for the ANSI code page %u here\n", GetACP());
}

// How a newer yt-dlp is got on Windows, from where the program found it: in winget's folder for the
// user's packages (the package itself, or the link winget puts on PATH), in a folder of the user's
// own, or beside the Python that pip installed it for (which no advice here fits).
TEST(NewerDownloaderAdvice, FollowsWhereWingetOrTheUserPutYtDlp)
{
    TempDir local, own;
    wchar_t saved[32768] = L"";
    const bool hadLocal = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, 32768) > 0;
    SetEnvironmentVariableW(L"LOCALAPPDATA", wxString::FromUTF8(local.Path()).wc_str());
    const std::string winget = "This yt-dlp was installed with winget: run \"winget upgrade yt-dlp.yt-dlp\" in a "
                               "terminal, then click Download again.";
    const std::string ownFile = own.MakeFolder("tools") + "\\yt-dlp.exe";
    const struct {
        const char* kind;
        std::string program;
        std::string expected;  // empty: no advice
    } cases[] = {
        {"winget's package",
         local.MakeFolder("Microsoft\\WinGet\\Packages\\yt-dlp.yt-dlp_Microsoft.Winget.Source_8wekyb3d8bbwe")
             + "\\yt-dlp.exe",
         winget},
        {"winget's link", local.MakeFolder("Microsoft\\WinGet\\Links") + "\\yt-dlp.exe", winget},
        {"a folder of the user's own", ownFile,
         "This yt-dlp is a program in one file, which updates itself: run \"" + ownFile
             + " -U\" in a terminal, then click Download again."},
        {"pip's launcher", own.MakeFolder("Python312\\Scripts") + "\\yt-dlp.exe", ""},
    };
    own.MakeFolder("Python312\\Lib\\site-packages\\yt_dlp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        WriteWholeFile(c.program, "MZ");
        platform::Downloader downloader;
        downloader.path = wxString::FromUTF8(c.program);
        downloader.name = wxT("yt-dlp");
        const auto advice = NewerDownloaderAdvice(platform::HowDownloaderWasInstalled(downloader));
        EXPECT_EQ(advice.value_or("").utf8_string(), c.expected);
    }
    SetEnvironmentVariableW(L"LOCALAPPDATA", hadLocal ? saved : nullptr);
}

}  // namespace
