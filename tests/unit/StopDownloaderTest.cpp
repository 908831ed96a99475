// Ending a download early: by the window's stop request, or by a signal that ends the program. The
// downloader and everything it started must go, and nothing may keep running on its own.
#include "platform/Platform.h"
#include "support/Processes.h"
#include "support/StandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the stand-in and its child have both started.
bool BothStarted(const StandIns& standIns)
{
    for (const auto deadline = Clock::now() + std::chrono::seconds(10); Clock::now() < deadline;) {
        if (standIns.DownloaderProcess() && standIns.ChildProcess())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Returns only when the run is over. A test that must act in the middle therefore calls it from a
// second thread or a forked process, and keeps the stop object and folder alive until then.
platform::ProcessOutcome RunFoundDownloader(const TempDir& workingFolder, platform::DownloaderStop& stop)
{
    platform::Downloader downloader;
    platform::LaunchFailure failure;
    EXPECT_TRUE(platform::FindDownloader(downloader, failure));
    return platform::RunDownloader(downloader, {"x"}, wxString::FromUTF8(workingFolder.Path()), stop);
}

class SlowDownloader : public ::testing::Test {
protected:
    void SetUp() override
    {
        standIns.SleepSeconds(60);
        standIns.StartChildThatSleeps(60);
    }
    void TearDown() override
    {
        // The check for a positive pid matters: kill with 0 would signal the test's own process
        // group, and with -1 every process it may signal.
        for (pid_t pid : {standIns.DownloaderProcess(), standIns.ChildProcess()})
            if (pid > 0 && IsRunning(pid))
                kill(pid, SIGKILL);
    }

    StandIns standIns;
    TempDir workingFolder;
};

TEST_F(SlowDownloader, RunsInAProcessGroupOfItsOwnThatItsChildrenJoin)
{
    platform::DownloaderStop stop;
    std::thread waiter([&] { RunFoundDownloader(workingFolder, stop); });
    ASSERT_TRUE(BothStarted(standIns));
    // A group's id is the pid of its leader, so equality here shows that the downloader leads its
    // group.
    EXPECT_EQ(getpgid(standIns.DownloaderProcess()), standIns.DownloaderProcess());
    EXPECT_EQ(getpgid(standIns.ChildProcess()), standIns.DownloaderProcess());
    EXPECT_NE(getpgid(standIns.DownloaderProcess()), getpgrp()) << "Ctrl-C in a terminal reaches this program alone";
    stop.Request();
    waiter.join();
}

TEST_F(SlowDownloader, AStopEndsTheDownloaderAndWhatItStarted)
{
    platform::DownloaderStop stop;
    platform::ProcessOutcome outcome;
    const auto start = Clock::now();
    std::thread waiter([&] { outcome = RunFoundDownloader(workingFolder, stop); });
    ASSERT_TRUE(BothStarted(standIns));
    stop.Request();
    // The waiter thread writes the outcome, so it may be read only after this join.
    waiter.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.exitedNormally);
    EXPECT_TRUE(GoneWithin(standIns.DownloaderProcess(), std::chrono::seconds(3)));
    EXPECT_TRUE(GoneWithin(standIns.ChildProcess(), std::chrono::seconds(3)));
}

TEST_F(SlowDownloader, AStopRequestedBeforeTheStartEndsTheRunAsSoonAsItStarts)
{
    platform::DownloaderStop stop;
    // No run exists yet to be ended, so the stop object has to remember the request until
    // RunDownloader looks at it.
    stop.Request();
    const auto start = Clock::now();
    const platform::ProcessOutcome outcome = RunFoundDownloader(workingFolder, stop);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(outcome.exitedNormally);
}

// The program's side of a signal runs in a process of its own, so that it may end.
pid_t RunInChildProcess(const TempDir& workingFolder, bool ownGroup)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // Leading its own group lets the test signal that whole group without hitting the test
        // runner.
        if (ownGroup)
            setpgid(0, 0);
        platform::DownloaderStop stop;
        RunFoundDownloader(workingFolder, stop);
        // Reached only if no signal ended the process; status 3 then fails the caller's
        // WIFSIGNALED check. Unlike exit, _exit skips the exit handlers and buffered output
        // inherited from the test runner.
        _exit(3);
    }
    return pid;
}

TEST_F(SlowDownloader, ASignalThatEndsTheProgramEndsTheDownloaderFirst)
{
    const struct {
        const char* name;
        int signalNumber;
        bool toTheWholeGroup;  // what a terminal does on Ctrl-C
    } cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGINT", SIGINT, false},
        {"SIGHUP", SIGHUP, false},
        {"Ctrl-C", SIGINT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's pid files, so that BothStarted waits for this case's
        // processes.
        for (const char* file : {"/downloader-pid", "/child-pid"})
            unlink((standIns.Folder() + file).c_str());
        const pid_t program = RunInChildProcess(workingFolder, c.toTheWholeGroup);
        ASSERT_TRUE(BothStarted(standIns));
        // A negative pid addresses the whole group. The downloader has a group of its own, so even
        // the Ctrl-C case does not reach it directly: the program must end it.
        kill(c.toTheWholeGroup ? -program : program, c.signalNumber);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the program ends as the signal asks, status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signalNumber);
        EXPECT_TRUE(GoneWithin(standIns.DownloaderProcess(), std::chrono::seconds(3)));
        EXPECT_TRUE(GoneWithin(standIns.ChildProcess(), std::chrono::seconds(3)));
    }
}

TEST(EndingSignals, ActAsBeforeOutsideADownloadAndAnIgnoredOneStaysIgnored)
{
    StandIns standIns;
    TempDir workingFolder;
    const pid_t program = fork();
    if (program == 0) {
        if (signal(SIGHUP, SIG_IGN) == SIG_ERR)  // as nohup leaves it
            _exit(4);
        platform::DownloaderStop stop;
        RunFoundDownloader(workingFolder, stop);
        // The order matters. The ignored SIGHUP must have no effect, and SIGTERM must then end the
        // process by its default action. Had the run reset SIGHUP to its default, the process
        // would die of that signal and the last check would fail.
        if (raise(SIGHUP) != 0 || raise(SIGTERM) != 0)
            _exit(4);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
