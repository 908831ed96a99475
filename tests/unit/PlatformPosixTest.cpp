// The platform layer against stand-in programs: what reaches the downloader, how its end is
// reported, and which program is found.
#include "platform/Platform.h"
#include "support/ScopedEnvironment.h"
#include "support/StandIns.h"
#include "support/TestUsers.h"
#include "support/WxText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Finds the downloader and runs it, as a download does, in a working folder of the test's.
platform::ProcessOutcome RunFound(const std::vector<wxString>& arguments, platform::DownloaderStop& stop)
{
    platform::ProcessOutcome outcome;
    platform::Downloader downloader;
    // The search writes its reason straight into the outcome, so this early return already carries
    // the command and the error code.
    if (!platform::FindDownloader(downloader, outcome.launchFailure))
        return outcome;
    // Declared here so that the folder is there until RunDownloader has returned.
    TempDir workingFolder;
    return platform::RunDownloader(downloader, arguments, W(workingFolder.Path()), stop);
}

// Nobody requests this stop, so the run lasts until the downloader ends by itself.
platform::ProcessOutcome RunFound(const std::vector<wxString>& arguments)
{
    platform::DownloaderStop stop;
    return RunFound(arguments, stop);
}

TEST(RunDownloader, HandsOverEveryArgumentExactlyWithNoShell)
{
    StandIns standIns;
    // Each entry is something a shell, a split at blanks or an option parser would change:
    // substitutions, quotes, a line break, text that looks like an option, blanks alone and an
    // empty string. Comparing whole lists also catches an argument that was dropped, split or
    // joined to its neighbour.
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
    const platform::ProcessOutcome outcome = RunFound(WxStrings(arguments));
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(standIns.DownloaderArguments(), arguments);
}

TEST(RunDownloader, ReportsExitStatusAndTheLinesThatExplainAFailure)
{
    StandIns standIns;
    standIns.ExitWith(7);
    // The last error line and the last line differ here, so each field has to be filled on its
    // own. The bytes ff fe are not valid UTF-8 and must come back unchanged, neither replaced nor
    // taken as a reason to drop the line.
    standIns.WriteToStandardError("WARNING: w\nERROR: first\nERROR: \xff\xfe not UTF-8\n[debug] tail\n");
    const platform::ProcessOutcome outcome = RunFound({"x"});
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
    const platform::ProcessOutcome outcome = RunFound({"x"});
    ASSERT_TRUE(outcome.started);
    // A process ended by a signal has no exit status of its own, so callers have to look at
    // exitedNormally before they read either number.
    EXPECT_FALSE(outcome.exitedNormally);
    EXPECT_EQ(outcome.signalNumber, SIGKILL);
}

// On Linux ru_maxrss is in KiB and is the highest value the process has reached so far. It does
// not fall when memory is freed, so a difference between two calls shows growth beyond the earlier
// peak.
long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(RunDownloader, ReadsALoudDownloaderToItsEndInBoundedMemory)
{
    StandIns standIns;
    // 64u << 20 is 67108864, which is 64 MiB of output. The check at the end allows 16 * 1024 KiB,
    // or 16 MiB, of growth, so keeping the output would go well over it.
    standIns.WriteToStandardOutput(64u << 20);
    standIns.WriteToStandardError("ERROR: after the noise");
    standIns.ExitWith(1);
    const long before = PeakResidentKiB();
    const platform::ProcessOutcome outcome = RunFound({"x"});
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
    const platform::ProcessOutcome outcome = RunFound({"x"});
    // The sleeping child inherits standard output and error, so the pipes reach their end only
    // after 30 seconds. A run that waited for that would fail the limit of 20 seconds below, while
    // one that waits for the downloader's exit returns at once.
    EXPECT_EQ(outcome.exitStatus, 4);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// An old youtube-dl earlier on PATH (pip's, in ~/.local/bin) never wins over the yt-dlp in a later
// folder (Debian's, in /usr/bin); it runs only where there is no yt-dlp at all.
TEST(RunDownloader, PrefersYtDlpWhereverItIsAndFallsBackToYoutubeDl)
{
    {
        StandIns::Setup later;
        later.downloaderName = "yt-dlp";
        later.opener = false;
        StandIns ytDlp(later);
        StandIns::Setup earlier;
        earlier.pathAfter = ytDlp.Folder() + ":" + SystemProgramsWithoutDownloaders();
        StandIns youtubeDl(earlier);
        ASSERT_TRUE(RunFound({"x"}).started);
        EXPECT_TRUE(ytDlp.DownloaderRan());
        EXPECT_FALSE(youtubeDl.DownloaderRan());
    }
    StandIns youtubeDl;
    ASSERT_TRUE(RunFound({"x"}).started);
    EXPECT_TRUE(youtubeDl.DownloaderRan());
}

// What a question such as --version gets for an answer.
TEST(RunDownloader, KeepsTheFirstNonBlankLineOfStandardOutput)
{
    StandIns standIns;
    // The empty first line is passed over, and the blanks and the carriage return around the
    // version are trimmed.
    standIns.WriteToStandardOutput("\n  2023.03.04  \r\nsecond line\n");
    // A failing exit status does not cost the caller the line: it is kept whatever the program
    // returns.
    standIns.ExitWith(1);
    EXPECT_EQ(RunFound({"x"}).firstOutputLine, "2023.03.04");

    standIns.PrintVersion("2021.12.17");
    EXPECT_EQ(RunFound({"--ignore-config", "--version"}).firstOutputLine, "2021.12.17");
    EXPECT_EQ(standIns.VersionArguments(), (std::vector<std::string>{"--ignore-config", "--version"}));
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
    const platform::ProcessOutcome outcome = RunFound({"x"});
    std::filesystem::current_path(saved);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.launchFailure.command, "yt-dlp");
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
        const platform::ProcessOutcome outcome = RunFound({"x"});
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(outcome.launchFailure.command, "yt-dlp");
        EXPECT_EQ(outcome.launchFailure.errorCode, ENOENT);
    }
    {
        StandIns notExecutable(nothing);
        WriteWholeFile(notExecutable.Folder() + "/youtube-dl", "#!/bin/sh\n");
        const platform::ProcessOutcome outcome = RunFound({"x"});
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(outcome.launchFailure.command, "yt-dlp");
        EXPECT_EQ(outcome.launchFailure.errorCode, EACCES);
    }
    {
        StandIns notAProgram(nothing);
        const std::string path = notAProgram.Folder() + "/youtube-dl";
        WriteWholeFile(path,
                       std::string("\x7f"
                                   "ELF garbage",
                                   12),
                       true);
        const platform::ProcessOutcome outcome = RunFound({"x"});
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(outcome.launchFailure.command, W(path));
        EXPECT_EQ(outcome.launchFailure.errorCode, ENOEXEC);
    }
}

// Lists the descriptors it holds and the signals a child of its finds ignored or blocked, into files
// named after `who`, then does `then` (Python).
std::string ScriptThatListsWhatItInherited(const std::string& who, const std::string& then)
{
    // A pipe's link target contains a number that changes from run to run, so it is shortened to
    // "pipe". The signals are read in a child because Python ignores SIGPIPE for itself, while
    // subprocess by default gives its children the normal setting back; what the child shows is
    // what the script was started with.
    return "#!/usr/bin/python3\nimport os, subprocess, sys\nhere = os.path.dirname(sys.argv[0])\nheld = []\n"
           "for fd in sorted(os.listdir('/proc/self/fd'), key=int):\n"
           "    try:\n        target = os.readlink(f'/proc/self/fd/{fd}')\n"
           "    except OSError:\n        continue  # the listing's own\n"
           "    held.append(fd + ' -> ' + ('pipe' if target.startswith('pipe:') else target))\n"
           "open(f'{here}/"
           + who
           + "-fds', 'w').write('\\n'.join(held) + '\\n')\n"
             "subprocess.run(['grep', '-E', '^Sig(Blk|Ign)', '/proc/self/status'], stdout=open(f'{here}/"
           + who + "-signals', 'w'))\n" + then + "\n";
}

// Whatever this program inherited or set up for itself (a descriptor without close-on-exec, an
// ignored or blocked signal), the programs it starts begin afresh.
TEST(RunDownloader, AndTheOpenerInheritNoDescriptorAndNoSignalSettingOfThisProgram)
{
    StandIns standIns;
    const std::string downloader = standIns.Folder() + "/youtube-dl";
    const std::string opener = standIns.Folder() + "/xdg-open";
    WriteWholeFile(downloader, ScriptThatListsWhatItInherited("downloader", ""), true);
    // The opener writes to the events file last, so once an event can be seen both of its lists
    // are complete.
    WriteWholeFile(opener, ScriptThatListsWhatItInherited("opener", "open(f'{here}/events', 'a').write('opened\\n')"),
                   true);
    // Opened without O_CLOEXEC, so it would pass into a started program unless the launch closes
    // it.
    const int inherited = open("/dev/zero", O_RDONLY);  // as if from whoever started this program
    ASSERT_GE(inherited, 0);
    struct sigaction ignore {
    }, savedHangUp{}, savedUser{};
    // Starting a program resets signal handlers by itself but keeps ignored signals ignored and
    // blocked signals blocked. These are the two settings that the launch has to undo, so the test
    // uses one of each kind.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &savedHangUp);
    sigaction(SIGUSR2, &ignore, &savedUser);
    sigset_t user1, savedMask;
    sigemptyset(&user1);
    sigaddset(&user1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &user1, &savedMask);

    const platform::ProcessOutcome outcome = RunFound({"x"});
    TempDir folder;
    platform::LaunchFailure failure;
    const bool opened = platform::OpenFolder(W(folder.Path()), failure);
    // The opener runs on after OpenFolder has returned, so its record is polled for, 500 times 10
    // milliseconds at most, or five seconds.
    for (int i = 0; i < 500 && standIns.Events().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // Everything is put back before the first ASSERT, because a failing ASSERT leaves the test at
    // once and later tests would run with these settings.
    pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
    sigaction(SIGHUP, &savedHangUp, nullptr);
    sigaction(SIGUSR2, &savedUser, nullptr);
    close(inherited);
    ASSERT_TRUE(outcome.started);
    ASSERT_TRUE(opened);
    // Each mask has 16 hexadecimal digits with one bit for each signal, so all zeros means that
    // nothing is blocked or ignored.
    const std::vector<std::string> nothingButTheSignals{"SigBlk:\t0000000000000000", "SigIgn:\t0000000000000000"};
    // The downloader reads nothing, and both of its outputs go to pipes that RunDownloader reads.
    // A fourth entry here would be a descriptor that slipped through.
    EXPECT_EQ(ReadRecords(standIns.Folder() + "/downloader-fds", '\n'),
              (std::vector<std::string>{"0 -> /dev/null", "1 -> pipe", "2 -> pipe"}));
    EXPECT_EQ(ReadRecords(standIns.Folder() + "/downloader-signals", '\n'), nothingButTheSignals);
    const std::vector<std::string> openerDescriptors = ReadRecords(standIns.Folder() + "/opener-fds", '\n');
    ASSERT_EQ(openerDescriptors.size(), 3u) << "standard input, output and error only";
    EXPECT_EQ(openerDescriptors[0], "0 -> /dev/null");
    // glibc's posix_spawn leaves its own two signals, 32 and 33, ignored: no program may use them.
    const std::vector<std::string> openerSignals = ReadRecords(standIns.Folder() + "/opener-signals", '\n');
    ASSERT_EQ(openerSignals.size(), 2u);
    EXPECT_EQ(openerSignals[0], nothingButTheSignals[0]);
    // Signal n has bit n - 1, so signals 32 and 33 are bits 31 and 32, together 0x180000000. The
    // check below clears these two and expects nothing else to be left.
    const unsigned long long glibcsOwn = (1ull << (32 - 1)) | (1ull << (33 - 1));
    EXPECT_EQ(std::stoull(openerSignals[1].substr(openerSignals[1].find('\t') + 1), nullptr, 16) & ~glibcsOwn, 0u)
        << openerSignals[1];
}

// Gives up after five seconds and returns whatever is recorded, so an opener that never ran makes
// the comparison fail instead of hanging the test.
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
    // A space, a part that starts with a dash and a percent sign: the path must arrive as one
    // argument with none of them changed.
    const std::string folder = root.MakeFolder("My Videos/-x %");
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder(W(folder), failure));
    EXPECT_EQ(WaitForOpenerArguments(standIns), std::vector<std::string>{folder});
}

TEST(OpenFolder, MakesARelativeFolderAbsoluteSoItIsNeverReadAsAnOptionOrAnAddress)
{
    StandIns standIns;
    TempDir root;
    const std::string expected = root.MakeFolder("-v");
    WorkingFolder inRoot(root.Path());
    platform::LaunchFailure failure;
    // Passed on as it stands, "-v" would look like an option to the opener. With the working
    // folder in front it starts with a slash.
    ASSERT_TRUE(platform::OpenFolder(W("-v"), failure));
    EXPECT_EQ(WaitForOpenerArguments(standIns), std::vector<std::string>{expected});
}

TEST(OpenFolder, TakesARelativeFolderFromTheWorkingFoldersOwnName)
{
    StandIns standIns;
    TempDir root;
    const std::string notText = root.MakeFolder("caf\xe9 \xff");  // Latin-1, not UTF-8
    // The folder is made with one slash and asked for with two. The system treats repeated slashes
    // as one, so the folder "example.org" inside "https:" is found, while the opener gets the path
    // with both slashes, as it was typed. Starting with the working folder's name, it can no
    // longer be taken for an address.
    root.MakeFolder("caf\xe9 \xff/https:/example.org");
    WorkingFolder inIt(notText);
    platform::LaunchFailure failure;
    ASSERT_TRUE(platform::OpenFolder(W("https://example.org"), failure));
    EXPECT_EQ(WaitForOpenerArguments(standIns), std::vector<std::string>{notText + "/https://example.org"});
}

TEST(OpenFolder, RefusesAPathThatIsNotAnExistingFolder)
{
    StandIns standIns;
    TempDir root;
    WriteWholeFile(root.Path() + "/notes.desktop", "[Desktop Entry]\n");
    // ENOTDIR stands both for a path that ends at a file and for one that leads through a file;
    // ENOENT is left for a path where nothing exists.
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
        // The failure shows the whole command with its path, since the path is what is wrong. When
        // the opener is missing, the test further down expects the bare program name.
        EXPECT_EQ(failure.command, W("xdg-open " + c.path));
        EXPECT_EQ(failure.errorCode, c.errorCode);
    }
    // An opener started by mistake would need a moment to leave its record, and a check made at
    // once could miss it.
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
    // The folder exists, so the failure can only come from the search for the opener.
    EXPECT_FALSE(platform::OpenFolder(W("/tmp"), failure));
    EXPECT_EQ(failure.command, "xdg-open");
    EXPECT_EQ(failure.errorCode, ENOENT);
}

}  // namespace

namespace {

// lstat looks at the entry itself rather than at what a link leads to. The mask drops the file
// type and keeps the permissions together with the set-id and sticky bits.
mode_t PermissionBits(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The folder a path through a descriptor leads to, as the system names it now.
std::string RealFolder(const wxString& path) { return std::filesystem::canonical(path.utf8_string()).string(); }

TEST(PrivateFolder, IsFreshEmptyOnlyTheUsersAndGoesWithAllInItButNotWhatItLinksTo)
{
    TempDir outside;
    WriteWholeFile(outside.Path() + "/keep", "kept");
    std::string path;
    {
        platform::PrivateFolder folder;
        ASSERT_TRUE(folder.Made());
        // The real name is noted while the folder is still held. The path through the descriptor
        // means nothing once the descriptor is closed, and the check after this block needs a name
        // to look for.
        path = RealFolder(folder.Path());
        EXPECT_EQ(PermissionBits(path), 0700u);
        EXPECT_TRUE(FilesBelow(path).empty());
        // The downloader gives these characters a meaning of their own in paths, so the folder's
        // name must not contain them.
        EXPECT_EQ(path.find_first_of("$%~"), std::string::npos) << path;
        EXPECT_EQ(folder.Path().utf8_string().rfind("/proc/" + std::to_string(getpid()) + "/fd/", 0), 0u)
            << "reached through the descriptor it holds, not its name";

        // Made while the first one still exists, so the two must get different names.
        platform::PrivateFolder another;
        EXPECT_NE(RealFolder(another.Path()), path);

        // Removal has to go down into a/b to empty it, but must take away this link without
        // entering it, or the file kept outside would be lost.
        std::filesystem::create_directory_symlink(outside.Path(), path + "/folder");
        WriteWholeFile(path + "/left behind", "x");
        std::filesystem::create_directories(path + "/a/b");
        WriteWholeFile(path + "/a/b/c", "x");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadWholeFile(outside.Path() + "/keep"), "kept") << "the link was removed, not followed";
}

// A temporary folder whose name is not text: the private folder is made there, used and removed.
TEST(PrivateFolder, WorksInATemporaryFolderWhoseNameIsNotText)
{
    TempDir root;
    StandIns standIns;
    const std::string notText = root.MakeFolder("caf\xe9");  // Latin-1, not UTF-8
    // Sets the mode outright, whatever the umask left: a temporary folder that its group may write
    // to is refused.
    chmod(notText.c_str(), 0700);
    // A usable runtime folder is taken before TMPDIR, so with this variable set the oddly named
    // folder might never be tried.
    ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment tmpdir("TMPDIR", notText);
    {
        platform::PrivateFolder folder;
        ASSERT_TRUE(folder.Made()) << folder.Failure().errorCode;
        EXPECT_EQ(std::filesystem::path(RealFolder(folder.Path())).parent_path(), notText);
        platform::Downloader downloader;
        platform::LaunchFailure failure;
        ASSERT_TRUE(platform::FindDownloader(downloader, failure));
        platform::DownloaderStop stop;
        // The path handed over leads through /proc and is plain text, so the folder's unreadable
        // name never has to pass through a wxString.
        const platform::ProcessOutcome outcome = platform::RunDownloader(downloader, {"abcd"}, folder.Path(), stop);
        EXPECT_TRUE(outcome.started);
        EXPECT_TRUE(outcome.exitedNormally && outcome.exitStatus == 0);
        // The downloader's own record of its folder must start with the bytes of the odd name,
        // which shows that it worked inside it.
        EXPECT_EQ(standIns.DownloaderFolder().substr(0, notText.size()), notText);
    }
    EXPECT_TRUE(std::filesystem::is_empty(notText)) << "nothing left behind";
}

TEST(DownloadFolder, IsMadeWholeAndHeldWhateverItsNameBecomes)
{
    TempDir root;
    const std::string videos = root.MakeFolder("Videos");
    const std::string elsewhere = root.MakeFolder("elsewhere");
    std::filesystem::create_directory_symlink(videos, root.Path() + "/dl");
    {
        const platform::DownloadFolder held(W(root.Path() + "/dl"));
        ASSERT_EQ(held.Error(), 0);
        EXPECT_EQ(held.TemplateFolder().utf8_string().rfind("/proc/" + std::to_string(getpid()) + "/fd/", 0), 0u);
        std::filesystem::remove(root.Path() + "/dl");
        std::filesystem::create_directory_symlink(elsewhere, root.Path() + "/dl");
        EXPECT_EQ(RealFolder(held.TemplateFolder()), videos) << "the folder opened, not the name";
        EXPECT_TRUE(held.IsOneOf({W(videos)}));
        EXPECT_FALSE(held.IsOneOf({W(elsewhere), W(root.Path() + "/dl"), W(root.Path() + "/none")}));
        EXPECT_EQ(held.Name(), "Videos");
    }
    // Every missing part is made, as the downloader would make them; ".." after a missing part is
    // taken as the system takes it, not folded as text.
    const struct {
        std::string folder, landsIn;
    } cases[] = {
        {root.Path() + "/new/deeper/$HOME/%(id)s", root.Path() + "/new/deeper/$HOME/%(id)s"},
        {root.Path() + "/gone/../dl/..", root.Path()},
        {root.Path() + "/a/b/../c/", root.Path() + "/a/c"},
    };
    for (const auto& c : cases) {
        const platform::DownloadFolder held(W(c.folder));
        ASSERT_EQ(held.Error(), 0) << c.folder;
        EXPECT_EQ(RealFolder(held.TemplateFolder()), std::filesystem::canonical(c.landsIn).string()) << c.folder;
    }
    WriteWholeFile(root.Path() + "/a file", "x");
    EXPECT_EQ(platform::DownloadFolder(W(root.Path() + "/a file/inside")).Error(), ENOTDIR);
    EXPECT_EQ(platform::DownloadFolder(W(root.Path() + "/a file")).Error(), ENOTDIR);
}

// The route a name check missed: a link beyond a missing part and "..", leading to a settings
// folder. The folder opened is the settings folder, and says so.
TEST(DownloadFolder, IsKnownForTheFolderItIsThroughLinksAndDots)
{
    TempDir root;
    const std::string config = root.MakeFolder("config");
    root.MakeFolder("config/yt-dlp");
    std::filesystem::create_directory_symlink(config + "/yt-dlp", root.Path() + "/lnk2");
    EXPECT_FALSE(platform::SameFolder(W(root.Path() + "/nonexist/../lnk2/.."), W(config)))
        << "by name, before it is made, it looks like another folder";
    const platform::DownloadFolder held(W(root.Path() + "/nonexist/../lnk2/.."));
    ASSERT_EQ(held.Error(), 0);
    EXPECT_TRUE(held.IsOneOf({W(config)}));
}

TEST(DownloadFolder, TakesARelativeFolderFromTheWorkingFoldersOwnName)
{
    TempDir root;
    const std::string notText = root.MakeFolder("caf\xe9 \xff");  // Latin-1, not UTF-8
    WorkingFolder inIt(notText);
    const platform::DownloadFolder held(W("out/-v"));
    ASSERT_EQ(held.Error(), 0);
    EXPECT_EQ(RealFolder(held.TemplateFolder()), notText + "/out/-v");
}

// What a download leaves is known by what stands there, and a renamed file never replaces another.
TEST(DownloadFolder, TellsFilesApartAndRenamesWithoutReplacing)
{
    TempDir root;
    const platform::DownloadFolder held(W(root.Path()));
    EXPECT_EQ(held.Identity("yt-dlp.conf"), "");
    WriteWholeFile(root.Path() + "/yt-dlp.conf", "--no-mtime\n");
    const wxString first = held.Identity("yt-dlp.conf");
    EXPECT_NE(first, "");
    EXPECT_EQ(held.Identity("yt-dlp.conf"), first);
    WriteWholeFile(root.Path() + "/other", "--exec x\n");
    std::filesystem::rename(root.Path() + "/other", root.Path() + "/yt-dlp.conf");
    EXPECT_NE(held.Identity("yt-dlp.conf"), first) << "replaced";

    WriteWholeFile(root.Path() + "/taken", "mine");
    EXPECT_EQ(held.Rename("yt-dlp.conf", "taken"), EEXIST);
    EXPECT_EQ(ReadWholeFile(root.Path() + "/taken"), "mine");
    EXPECT_EQ(held.Rename("yt-dlp.conf", "free"), 0);
    EXPECT_EQ(ReadWholeFile(root.Path() + "/free"), "--exec x\n");
    EXPECT_FALSE(FileExists(root.Path() + "/yt-dlp.conf"));
}

TEST(PrivateFolder, IsNeverMadeWhereTheDownloaderWouldReadItsPathAsSyntax)
{
    TempDir root;
    const std::string odd = root.MakeFolder("tmp $HOME %x");
    ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment tmpdir("TMPDIR", std::nullopt);
    // The first two are unfit, one for its characters and one for being relative, and both must
    // fall back to /tmp. The third is a plain absolute folder and shows that TMPDIR is followed
    // when nothing speaks against it.
    for (const std::string& chosen : {odd, std::string("relative"), root.Path()}) {
        tmpdir.Set(chosen);
        platform::PrivateFolder folder;
        ASSERT_TRUE(folder.Made());
        const std::string expectedParent = chosen == root.Path() ? root.Path() : "/tmp";
        EXPECT_EQ(std::filesystem::path(RealFolder(folder.Path())).parent_path(), expectedParent) << chosen;
    }
}

// Where another user may rename entries, they could swap the private folder or its link for their
// own and receive the download.
TEST(PrivateFolder, IsMadeOnlyWhereNobodyElseCanRenameItsEntries)
{
    TempDir root;
    auto folderWithMode = [&](const std::string& name, mode_t mode) {
        const std::string path = root.MakeFolder(name);
        chmod(path.c_str(), mode);
        return path;
    };
    const std::string runtime = folderWithMode("runtime", 0700);
    const std::string openRuntime = folderWithMode("open runtime", 0755);
    const std::string sticky = folderWithMode("sticky", 01777);
    const std::string ownReadable = folderWithMode("own", 0755);
    const std::string everyonesNotSticky = folderWithMode("everyone", 0777);
    const std::string groupWritable = folderWithMode("group", 0770);
    std::filesystem::create_directory_symlink(runtime, root.Path() + "/runtime link");
    std::filesystem::create_directory_symlink(ownReadable, root.Path() + "/own link");
    // Another user's folder above the user's own: they could rename the user's folder away and put
    // one of theirs in its place. Only the superuser can give a folder away to make one.
    const std::string othersFolder = folderWithMode("others", 0755);
    const std::string ownInOthers = root.Path() + "/others/mine";
    std::filesystem::create_directory(ownInOthers);
    chmod(ownInOthers.c_str(), 0700);
    const bool othersFolderMade = geteuid() == 0 && chown(othersFolder.c_str(), 65534, 65534) == 0;
    // A group counts when another user is in it.
    const TestUser other;
    const bool othersGroupMade = other.Made() && chown(groupWritable.c_str(), static_cast<uid_t>(-1), other.Gid()) == 0;
    using Kind = platform::FolderFailure::Kind;
    struct Case {
        const char* name;
        std::optional<std::string> runtimeFolder, temporaryFolder;
        std::string madeIn;  // empty: refused
        Kind refusal = Kind::None;
        int errorCode = 0;
    } cases[] = {
        {"the runtime folder first", runtime, sticky, runtime},
        {"a runtime folder others may enter is passed over", openRuntime, sticky, sticky},
        {"a relative runtime folder is passed over", std::string("runtime"), sticky, sticky},
        {"a missing runtime folder is passed over", root.Path() + "/none", ownReadable, ownReadable},
        {"the user's own folder that only they may change", std::nullopt, ownReadable, ownReadable},
        {"writable by everyone and not sticky", std::nullopt, everyonesNotSticky, "", Kind::UnsafeTemporaryFolder},
        {"writable by a group another user is in", std::nullopt, groupWritable, "", Kind::UnsafeTemporaryFolder},
        {"missing", std::nullopt, root.Path() + "/none", "", Kind::TemporaryFolder, ENOENT},
        {"a file", std::nullopt, root.Path() + "/f", "", Kind::TemporaryFolder, ENOTDIR},
        {"a runtime folder that is a link is passed over", root.Path() + "/runtime link", sticky, sticky},
        {"a temporary folder reached through the user's own link", std::nullopt, root.Path() + "/own link",
         ownReadable},
        {"the user's own folder inside another user's", std::nullopt, ownInOthers, "", Kind::UnsafeTemporaryFolder},
        {"a runtime folder inside another user's is passed over", ownInOthers, sticky, sticky},
    };
    WriteWholeFile(root.Path() + "/f", "");
    ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment tmpdir("TMPDIR", std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!othersFolderMade && std::string(c.name).find("another user's") != std::string::npos)
            continue;
        if (!othersGroupMade && std::string(c.name).find("group") != std::string::npos)
            continue;
        runtimeFolder.Set(c.runtimeFolder);
        tmpdir.Set(c.temporaryFolder);
        platform::PrivateFolder folder;
        if (!c.madeIn.empty()) {
            ASSERT_TRUE(folder.Made());
            EXPECT_EQ(std::filesystem::path(RealFolder(folder.Path())).parent_path(), c.madeIn);
            continue;
        }
        EXPECT_FALSE(folder.Made());
        EXPECT_EQ(folder.Failure().kind, c.refusal);
        EXPECT_EQ(folder.Failure().folder, W(*c.temporaryFolder));
        EXPECT_EQ(folder.Failure().errorCode, c.errorCode);
        if (std::filesystem::is_directory(*c.temporaryFolder)) {
            EXPECT_TRUE(std::filesystem::is_empty(*c.temporaryFolder)) << "nothing made there";
        }
    }
}

TEST(SameFolder, FollowsLinksAndFoldsDotsEvenWhereFoldersAreNotMadeYet)
{
    TempDir root;
    const std::string real = root.MakeFolder("real");
    std::filesystem::create_directory_symlink(real, root.Path() + "/link");
    WorkingFolder inRoot(root.Path());
    // In "./link/../real/." the link leads to "real", ".." goes back up to root and "real" is
    // entered again. In "link//sub/../yt-dlp/" the part "sub" does not exist, so it and the ".."
    // cancel out and "real/yt-dlp" is left, which need not exist either.
    struct Case {
        std::string first, second;
        bool same;
    } cases[] = {
        {real, root.Path() + "/link", true},
        {real, root.Path() + "/link/", true},
        {real, "real", true},
        {real, "./link/../real/.", true},
        {real + "/yt-dlp", root.Path() + "/link/yt-dlp", true},  // neither exists yet
        {real + "/yt-dlp", "link//sub/../yt-dlp/", true},
        {real, root.Path(), false},
        {real + "/yt-dlp", real + "/youtube-dl", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SameFolder(W(c.first), W(c.second)), c.same) << c.first << " and " << c.second;
}

TEST(ConfigurationFolders, AreTheXdgFolderOrItsDefaultAndEtc)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the setenv calls below may change or free the text that getenv
    // pointed to.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    // A valid setting is the whole answer: the default folder in the home folder is not listed
    // beside it.
    EXPECT_EQ(platform::UserConfigurationFolders(), std::vector<wxString>{"/x/conf"});
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(platform::UserConfigurationFolders(), std::vector<wxString>{W(std::getenv("HOME")) + "/.config"});
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::UserConfigurationFolders(), std::vector<wxString>{W(std::getenv("HOME")) + "/.config"});
    EXPECT_EQ(platform::SystemConfigurationFolders(), std::vector<wxString>{"/etc"});
    // If the variable was not set at the start, the unsetenv above has already put things back as
    // they were.
    if (saved)
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
}

}  // namespace
