// Running the downloader: started with fork and execve and an argument vector, never through a
// shell, in a process group of its own, its output read until it ends.
#include "platform/Platform.h"
#include "platform/posix/Processes.h"

#include "platform/ErrorTail.h"
#include "platform/FirstLine.h"
#include "platform/posix/Descriptors.h"
#include "platform/posix/Endings.h"
#include "platform/posix/Paths.h"
#include "platform/posix/SignalSafe.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

namespace {

// Starts the downloader in a process group of its own, inside `folder`, with standard input from
// /dev/null and its output into the two pipes. Returns 0, or the error that kept it from starting.
int SpawnDownloader(pid_t& pid, const std::vector<std::string>& argv, const std::string& folder, int outputFd,
                    int errorsFd)
{
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    Pipe report;
    if (!report.Open())
        return errno;
    const pid_t parent = getpid();
    // No handler of this program may run in the child before exec.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    pid = fork();
    if (pid == 0)
        BecomeDownloader(pointers.data(), folder.c_str(), outputFd, errorsFd, report.write.Get(), parent);
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (pid < 0)
        return forkError;
    setpgid(pid, pid);  // as the child does: the group exists whichever runs first
    report.write.Close();
    int error = 0;
    ssize_t count;
    while ((count = read(report.read.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (count == static_cast<ssize_t>(sizeof error)) {
        Collect(pid);
        return error;
    }
    return 0;
}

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

// Tells when the child has ended even while something it started keeps the pipes open.
int OpenProcessHandle(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Whether the child has ended, without releasing its process ID: until it is collected, the ID
// (and the group it leads) cannot be handed to another process.
bool HasEnded(pid_t pid, bool wait)
{
    siginfo_t info{};
    const int options = WEXITED | WNOWAIT | (wait ? 0 : WNOHANG);
    while (waitid(P_PID, static_cast<id_t>(pid), &info, options) < 0) {
        if (errno != EINTR)
            return true;
    }
    return info.si_pid == pid;
}

// Reads both pipes until the child has ended, keeping what FirstLine wants of standard output and
// what ErrorTail wants of standard error. Returns with the child ended but not yet collected.
void WaitReading(pid_t pid, FileDescriptor& output, FileDescriptor& errors, FirstLine& head, ErrorTail& tail)
{
    auto keepHead = [&head](const char* data, std::size_t size) { head.Feed(data, size); };
    auto keepTail = [&tail](const char* data, std::size_t size) { tail.Feed(data, size); };
    fcntl(output.Get(), F_SETFL, O_NONBLOCK);
    fcntl(errors.Get(), F_SETFL, O_NONBLOCK);
    FileDescriptor processHandle(OpenProcessHandle(pid));

    for (;;) {
        pollfd watched[3];
        nfds_t count = 0;
        for (FileDescriptor* fd : {&output, &errors, &processHandle})
            if (fd->IsOpen())
                watched[count++] = pollfd{fd->Get(), POLLIN, 0};
        if (count == 0) {
            HasEnded(pid, true);
            break;
        }
        // Without a process handle, look for the child's end now and then.
        const int timeoutMs = processHandle.IsOpen() ? -1 : 50;
        if (poll(watched, count, timeoutMs) < 0 && errno != EINTR)
            break;
        if (output.IsOpen())
            Drain(output, keepHead);
        if (errors.IsOpen())
            Drain(errors, keepTail);
        if (HasEnded(pid, false)) {
            if (output.IsOpen())
                Drain(output, keepHead);
            if (errors.IsOpen())
                Drain(errors, keepTail);
            break;
        }
    }
    tail.Finish();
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

    EndingsEndTheDownloader endingsEndIt;
    pid_t pid = 0;
    const int spawnError = SpawnDownloader(pid, argv, ToBytes(workingFolder), output.write.Get(), errors.write.Get());
    output.write.Close();
    errors.write.Close();
    if (spawnError != 0) {
        endingsEndIt.Started(0);
        outcome.launchFailure = {downloader.path, spawnError};
        return outcome;
    }
    endingsEndIt.Started(pid);
    stop.Arm([pid] { kill(-pid, SIGKILL); });
    outcome.started = true;

    FirstLine head;
    ErrorTail tail;
    WaitReading(pid, output.read, errors.read, head, tail);
    stop.Disarm();
    endingsEndIt.Ended();
    const int status = Collect(pid);
    outcome.exitedNormally = WIFEXITED(status);
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    outcome.signalNumber = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.lastErrorLine = tail.LastErrorLine();
    outcome.lastStandardErrorLine = tail.LastNonBlankLine();
    outcome.firstOutputLine = head.Line();
    return outcome;
}

}  // namespace platform
