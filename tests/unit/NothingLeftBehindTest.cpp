// What a download leaves when it ends, whichever way: the private folder goes with everything the
// downloader put in it, or the user learns what stayed; every process the downloader started ends,
// also one that left its group, also when this program is killed outright; and none of this hangs.
#include "platform/Platform.h"
#include "support/Processes.h"
#include "support/ScopedEnvironment.h"
#include "support/StandIns.h"
#include "support/WxText.h"
#include "ui/DownloadRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The downloader's stand-in: leaves `tree` (shell commands run in its working folder, the private
// folder), starts what `processes` starts, records its own process, then sleeps or ends.
std::string DownloaderThatLeaves(const std::string& tree, const std::string& processes, bool sleeps)
{
    return "#!/bin/sh\nhere=${0%/*}\n" + tree + "\n" + processes
           + "\necho $$ > \"$here/pid.tmp\"\n"
             "mv \"$here/pid.tmp\" \"$here/downloader-pid\"\n"
           + (sleeps ? "sleep 60\n" : "") + "exit 0\n";
}

// A read-only folder with a file in it, and a folder the user took every right to away from.
const char ReadOnlyFolders[] = "mkdir -p ro/inner nothing && touch ro/inner/f ro/f nothing/f && chmod 555 ro/inner ro "
                               "&& chmod 000 nothing";
// 40 folders, one inside the other.
const char DeeperThanTheRemoverGoes[] =
    "mkdir -p \"$(printf 'd/%.0s' $(seq 40))\" && touch \"$(printf 'd/%.0s' $(seq 40))f\"";

// A process that leaves the downloader's group and session, as `setsid -f` starts it.
const char EscapingProcess[] =
    "setsid -f sh -c 'echo $$ > \"$0/escaped.tmp\" && mv \"$0/escaped.tmp\" \"$0/escaped-pid\" && exec sleep 600' "
    "\"$here\"\nsleep 600 &\necho $! > \"$here/child-pid\"";

pid_t ProcessIn(const std::string& file)
{
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    for (const auto deadline = Clock::now() + limit; !condition();) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class NothingLeftBehind : public ::testing::Test {
protected:
    NothingLeftBehind()
    {
        chmod(temporary.Path().c_str(), 0700);
        SetTemporaryFolders();
    }
    ~NothingLeftBehind() override
    {
        for (const char* file : {"/downloader-pid", "/child-pid", "/escaped-pid"})
            if (const pid_t pid = ProcessIn(standIns.Folder() + file); pid > 0 && IsRunning(pid))
                kill(pid, SIGKILL);
        // What the remover could not reach, for the test folder's own removal.
        std::filesystem::permissions(temporary.Path(), std::filesystem::perms::owner_all);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temporary.Path()))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
    }

    void SetTemporaryFolders()
    {
        runtimeFolder.Set(temporary.Path());
        tmpdir.Set(temporary.Path());
    }
    void UseDownloader(const std::string& script) { WriteWholeFile(standIns.Folder() + "/youtube-dl", script, true); }
    std::vector<std::string> LeftInTheTemporaryFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temporary.Path()))
            names.push_back(entry.path().filename());
        return names;
    }
    pid_t Process(const char* file) const { return ProcessIn(standIns.Folder() + file); }

    std::error_code ignored;
    StandIns standIns;
    TempDir temporary, target;
    ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", std::nullopt};
    ScopedEnvironment tmpdir{"TMPDIR", std::nullopt};
};

TEST_F(NothingLeftBehind, ReadOnlyFoldersGoAndWhatLiesTooDeepIsReportedWithoutHanging)
{
    const struct {
        const char* name;
        const char* tree;
        bool leftBehind;
    } cases[] = {
        {"read-only folders", ReadOnlyFolders, false},
        {"a tree deeper than the remover goes", DeeperThanTheRemoverGoes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseDownloader(DownloaderThatLeaves(c.tree, "", false));
        platform::DownloaderStop stop;
        const auto start = Clock::now();
        const DownloadResult result = RunDownload(W(target.Path()), "https://example.org/v", stop);
        EXPECT_LT(Clock::now() - start, 10s);
        ASSERT_TRUE(result.outcome.started);
        EXPECT_EQ(result.outcome.exitStatus, 0);
        if (!c.leftBehind) {
            EXPECT_FALSE(result.leftBehind.has_value());
            EXPECT_TRUE(LeftInTheTemporaryFolder().empty());
            continue;
        }
        ASSERT_TRUE(result.leftBehind.has_value());
        EXPECT_EQ(result.leftBehind->errorCode, 0) << "too deep, not a system's error";
        const std::string path = result.leftBehind->path.utf8_string();
        const std::vector<std::string> left = LeftInTheTemporaryFolder();
        ASSERT_EQ(left.size(), 1u);
        std::string expected = temporary.Path() + "/" + left[0];
        for (int depth = 0; depth < platform::DeepestFolderRemoved; ++depth)
            expected += "/d";
        EXPECT_EQ(path, expected) << "the first folder the remover did not enter";
        std::filesystem::remove_all(temporary.Path() + "/" + left[0]);
    }
}

// The program's side runs in a process of its own, so that it may be ended.
pid_t DownloadInChildProcess(const std::string& target, int signalToIgnore = 0)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (signalToIgnore)
            (void)signal(signalToIgnore, SIG_IGN);  // a valid signal: cannot fail
        platform::DownloaderStop stop;
        const DownloadResult result = RunDownload(W(target), "https://example.org/v", stop);
        _exit(result.outcome.started && result.outcome.exitedNormally ? result.outcome.exitStatus : 99);
    }
    return pid;
}

// The wait status, or -1 after `limit`.
int WaitForEnd(pid_t pid, std::chrono::milliseconds limit)
{
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (ended)
        return status;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST_F(NothingLeftBehind, ASignalWhileATreeCannotBeRemovedEndsTheProgramPromptly)
{
    for (const char* tree : {ReadOnlyFolders, DeeperThanTheRemoverGoes}) {
        SCOPED_TRACE(tree);
        unlink((standIns.Folder() + "/downloader-pid").c_str());
        UseDownloader(DownloaderThatLeaves(tree, "", true));
        const pid_t program = DownloadInChildProcess(target.Path());
        ASSERT_TRUE(WaitFor([&] { return Process("/downloader-pid") > 0; }, 10s));
        kill(program, SIGTERM);
        const int status = WaitForEnd(program, 5s);
        ASSERT_NE(status, -1) << "the program did not end within five seconds";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_TRUE(GoneWithin(Process("/downloader-pid"), 3s));
    }
}

// However the run ends, the downloader, the child in its group and a process that made a session
// of its own all end, and the private folder goes: after SIGKILL the watchdog does it.
TEST_F(NothingLeftBehind, EveryEndingEndsEveryProcessTheDownloaderStartedAndRemovesTheFolder)
{
    UseDownloader(DownloaderThatLeaves("touch in-the-private-folder", EscapingProcess, true));
    const struct {
        const char* name;
        int signalNumber;  // 0: the window's stop
    } cases[] = {
        {"the stop", 0},
        {"SIGTERM", SIGTERM},
        {"SIGKILL", SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"/downloader-pid", "/child-pid", "/escaped-pid"})
            unlink((standIns.Folder() + file).c_str());
        platform::DownloaderStop stop;
        std::thread inThisProgram;
        pid_t program = 0;
        if (c.signalNumber == 0)
            inThisProgram = std::thread([&] { RunDownload(W(target.Path()), "https://example.org/v", stop); });
        else
            program = DownloadInChildProcess(target.Path());
        ASSERT_TRUE(WaitFor([&] { return Process("/downloader-pid") > 0 && Process("/escaped-pid") > 0; }, 10s));
        const pid_t started[] = {Process("/downloader-pid"), Process("/child-pid"), Process("/escaped-pid")};
        EXPECT_NE(getsid(started[2]), getsid(started[0])) << "the escaped process left the session";
        if (c.signalNumber == 0) {
            stop.Request();
            inThisProgram.join();
        } else {
            kill(program, c.signalNumber);
            const int status = WaitForEnd(program, 5s);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber) << status;
        }
        for (pid_t pid : started)
            EXPECT_TRUE(GoneWithin(pid, 5s)) << pid;
        EXPECT_TRUE(WaitFor([&] { return LeftInTheTemporaryFolder().empty(); }, 5s));
    }
}

// After the downloader has ended the program still renames and removes: a kill then must not
// leave the private folder behind. Many files make its removal take a while, so that the kill
// lands in the middle of it.
TEST_F(NothingLeftBehind, AKillAfterTheDownloaderEndedStillRemovesTheFolder)
{
    UseDownloader(DownloaderThatLeaves("seq 60000 | xargs touch", "", false));
    const pid_t program = DownloadInChildProcess(target.Path());
    ASSERT_TRUE(WaitFor([&] { return Process("/downloader-pid") > 0; }, 20s));
    const pid_t downloader = Process("/downloader-pid");
    for (const auto deadline = Clock::now() + 10s; IsRunning(downloader) && Clock::now() < deadline;)
        std::this_thread::sleep_for(1ms);
    const bool folderThere = !LeftInTheTemporaryFolder().empty();
    kill(program, SIGKILL);
    const int status = WaitForEnd(program, 5s);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_TRUE(folderThere) << "the kill came after the folder's removal and proves nothing";
    EXPECT_TRUE(WaitFor([&] { return LeftInTheTemporaryFolder().empty(); }, 10s));
}

// Before any run, too, the folder goes however the program ends: it is guarded from its making on.
TEST_F(NothingLeftBehind, AFolderMadeForARunThatNeverStartedGoesWithTheProgram)
{
    const struct {
        const char* name;
        int signalNumber;  // 0: the program exits
    } cases[] = {
        {"exit", 0},
        {"SIGTERM", SIGTERM},
        {"SIGKILL", SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int made[2], end[2];
        ASSERT_EQ(pipe(made), 0);
        ASSERT_EQ(pipe(end), 0);
        (void)std::fflush(nullptr);  // nothing written before is written again at the child's exit
        const pid_t program = fork();
        if (program == 0) {
            close(made[0]);
            close(end[1]);
            const platform::PrivateFolder folder;
            const char status = folder.Made() ? 'y' : 'n';
            (void)!write(made[1], &status, 1);
            // Ends only once the folder has been seen, however soon its watchdog would remove it.
            char go = 0;
            (void)!read(end[0], &go, 1);
            if (c.signalNumber == 0)
                std::exit(0);  // NOLINT(concurrency-mt-unsafe): this process has one thread
            pause();
            _exit(1);
        }
        close(made[1]);
        close(end[0]);
        char status = 0;
        ASSERT_EQ(read(made[0], &status, 1), 1);
        close(made[0]);
        ASSERT_EQ(status, 'y');
        EXPECT_FALSE(LeftInTheTemporaryFolder().empty());
        const char go = 'g';
        (void)!write(end[1], &go, 1);
        close(end[1]);
        if (c.signalNumber != 0)
            kill(program, c.signalNumber);
        ASSERT_NE(WaitForEnd(program, 5s), -1);
        EXPECT_TRUE(WaitFor([&] { return LeftInTheTemporaryFolder().empty(); }, 5s));
    }
}

// Some launchers start programs with SIGCHLD ignored; the kernel then collects children itself.
TEST_F(NothingLeftBehind, ADownloadersEndIsLearnedEvenWithChildEndsIgnored)
{
    UseDownloader("#!/bin/sh\necho 'ERROR: unsupported URL' >&2\nexit 3\n");
    const int status = WaitForEnd(DownloadInChildProcess(target.Path(), SIGCHLD), 10s);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

}  // namespace
