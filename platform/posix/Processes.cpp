// Running the downloader: started with fork and execve and an argument vector, never through a
// shell, in a process group of its own below a watchdog of its own, its output read until it ends.
#include "platform/Platform.h"
#include "platform/posix/Processes.h"

#include "platform/DownloaderNotes.h"
#include "platform/ErrorTail.h"
#include "platform/FirstLine.h"
#include "platform/posix/Descriptors.h"
#include "platform/posix/Endings.h"
#include "platform/posix/Paths.h"
#include "platform/posix/SignalSafe.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace posix {

int Collect(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

void ReleaseWatchdog(const WatchdogToRelease& watchdog)
{
    if (watchdog.lifeline < 0)
        return;
    // A watchdog that has gone already must not end this program with SIGPIPE.
    sigset_t pipeSignal, saved;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &saved);
    ssize_t written;
    while ((written = write(watchdog.lifeline, &WatchdogRelease, 1)) < 0 && errno == EINTR) {
    }
    if (written < 0 && errno == EPIPE) {
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(watchdog.lifeline);
    // It ends at once, but nothing need wait for that (under valgrind its ending takes seconds).
    std::thread([pid = watchdog.pid] { Collect(pid); }).detach();
}

namespace {

bool ReadRecord(int fd, WatchdogReport& report)
{
    char* into = reinterpret_cast<char*>(&report);
    std::size_t got = 0;
    while (got < sizeof report) {
        const ssize_t count = read(fd, into + got, sizeof report - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        got += static_cast<std::size_t>(count);
    }
    return true;
}

// A run's watchdog: a child of this program that starts the downloader below itself. See
// BecomeWatchdog.
class Watchdog {
public:
    Watchdog() = default;
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    // Lets go of it now unless it was handed on.
    ~Watchdog() { ReleaseWatchdog({lifeline_.Release(), pid_}); }

    // Starts the watchdog and through it the downloader. Returns 0 and sets `downloader`, or the
    // error that kept either from starting.
    int Start(const std::vector<std::string>& argv, const std::string& folder, int outputFd, int errorsFd,
              pid_t& downloader)
    {
        std::vector<char*> pointers;
        for (const std::string& argument : argv)
            pointers.push_back(const_cast<char*>(argument.c_str()));
        pointers.push_back(nullptr);
        Pipe lifeline, report;
        if (!lifeline.Open() || !report.Open())
            return errno;
        const WatchdogSetup setup{pointers.data(), folder.c_str(),      outputFd,
                                  errorsFd,        lifeline.read.Get(), report.write.Get()};
        // No handler of this program may run in the child.
        sigset_t all, saved;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &saved);
        const pid_t pid = fork();
        if (pid == 0)
            BecomeWatchdog(setup);
        const int forkError = errno;
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
        if (pid < 0)
            return forkError;
        pid_ = pid;
        lifeline_.Reset(lifeline.write.Release());
        report_.Reset(report.read.Release());
        report.write.Close();
        WatchdogReport first{};
        if (!ReadRecord(report_.Get(), first))
            return ECHILD;
        if (first.kind != WatchdogReport::Started)
            return first.value;
        downloader = first.value;
        return 0;
    }

    int ReportFd() const { return report_.Get(); }

    // Keeps the watchdog until the private folder `folder` is forgotten, when it is one.
    void HandOverWith(const std::string& folder)
    {
        if (lifeline_.IsOpen() && KeepWatchdogWithFolder(folder.c_str(), lifeline_.Get(), pid_))
            lifeline_.Release();
    }

private:
    pid_t pid_ = 0;
    FileDescriptor lifeline_, report_;
};

// Reads what is available now. Returns false once the writer has gone.
template <class Sink>
bool Drain(FileDescriptor& fd, Sink&& sink)
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd.Get(), buffer, sizeof buffer);
        if (count > 0) {
            sink(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        fd.Close();
        return false;
    }
}

// How the run ended, as the watchdog reported it.
struct RunEnd {
    int status = 0;
    int unknownBecause = 0;  // set when the end could not be learned
};

// Reads both pipes until the watchdog reports the downloader's end, keeping what FirstLine wants of
// standard output and what ErrorTail wants of standard error, and what both say to `notes`.
RunEnd WaitReading(int reportFd, FileDescriptor& output, FileDescriptor& errors, FirstLine& head, ErrorTail& tail,
                   DownloaderNotesReader& notes)
{
    auto keepHead = [&head, &notes](const char* data, std::size_t size) {
        head.Feed(data, size);
        notes.FeedOutput(data, size);
    };
    auto keepTail = [&tail, &notes](const char* data, std::size_t size) {
        tail.Feed(data, size);
        notes.FeedErrors(data, size);
    };
    fcntl(output.Get(), F_SETFL, O_NONBLOCK);
    fcntl(errors.Get(), F_SETFL, O_NONBLOCK);
    fcntl(reportFd, F_SETFL, O_NONBLOCK);
    RunEnd end;
    for (;;) {
        pollfd watched[3] = {{reportFd, POLLIN, 0}};
        nfds_t count = 1;
        for (FileDescriptor* fd : {&output, &errors})
            if (fd->IsOpen())
                watched[count++] = pollfd{fd->Get(), POLLIN, 0};
        // A poll that fails for want of memory is no reason to stop waiting: the stop stays armed,
        // and every pipe is looked at now and then without it.
        const int ready = poll(watched, count, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            const timespec pause{0, 10000000};
            nanosleep(&pause, nullptr);
        }
        if (output.IsOpen())
            Drain(output, keepHead);
        if (errors.IsOpen())
            Drain(errors, keepTail);
        // Records are written whole, and a pipe hands out a whole record or none of it.
        WatchdogReport report{};
        const ssize_t got = read(reportFd, &report, sizeof report);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        // Everything the downloader started has ended by now: what it wrote is all there.
        if (got != static_cast<ssize_t>(sizeof report))
            end.unknownBecause = ECHILD;  // the watchdog itself was ended
        else if (report.kind == WatchdogReport::Ended)
            end.status = report.value;
        else
            end.unknownBecause = report.value;
        if (output.IsOpen())
            Drain(output, keepHead);
        if (errors.IsOpen())
            Drain(errors, keepTail);
        break;
    }
    tail.Finish();
    return end;
}

}  // namespace

}  // namespace posix

using namespace posix;

ProcessOutcome RunDownloader(const Downloader& downloader, const std::vector<wxString>& arguments,
                             const wxString& workingFolder, DownloaderStop& stop)
{
    ProcessOutcome outcome;
    const std::string program = ToBytes(downloader.path);
    Pipe output, errors;
    if (!output.Open() || !errors.Open()) {
        outcome.launchFailure = {downloader.path, errno};
        return outcome;
    }
    std::vector<std::string> argv{program};
    for (const wxString& argument : arguments)
        argv.push_back(ToBytes(argument));

    const std::string folder = ToBytes(workingFolder);
    EndingsEndTheDownloader endingsEndIt;
    Watchdog watchdog;
    pid_t pid = 0;
    const int startError = watchdog.Start(argv, folder, output.write.Get(), errors.write.Get(), pid);
    output.write.Close();
    errors.write.Close();
    if (startError != 0) {
        endingsEndIt.Started(0);
        outcome.launchFailure = {downloader.path, startError};
        return outcome;
    }
    endingsEndIt.Started(pid);
    // The watchdog collects the downloader only once it is let go of: until then the group's number
    // is not handed to another process.
    stop.Arm([pid] { kill(-pid, SIGKILL); });
    outcome.started = true;

    FirstLine head;
    ErrorTail tail;
    DownloaderNotesReader notes;
    const RunEnd end = WaitReading(watchdog.ReportFd(), output.read, errors.read, head, tail, notes);
    stop.Disarm();
    endingsEndIt.Ended();
    watchdog.HandOverWith(folder);
    outcome.exitedNormally = end.unknownBecause == 0 && WIFEXITED(end.status);
    outcome.exitStatus = outcome.exitedNormally ? WEXITSTATUS(end.status) : 0;
    outcome.signalNumber = end.unknownBecause == 0 && WIFSIGNALED(end.status) ? WTERMSIG(end.status) : 0;
    outcome.endUnknownBecause = end.unknownBecause;
    outcome.lastErrorLine = tail.LastErrorLine();
    outcome.lastStandardErrorLine = tail.LastNonBlankLine();
    outcome.firstOutputLine = head.Line();
    outcome.notes = notes.Finish();
    return outcome;
}

}  // namespace platform
