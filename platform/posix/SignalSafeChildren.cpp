// A run's watchdog, which never calls exec, and the downloader between fork and exec. Part of the
// signal-safe code: every function here keeps the rule stated at the top of SignalSafe.cpp.
#include "platform/posix/SignalSafe.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform::posix {

namespace {

const timespec OneMillisecond{0, 1000000};

// Every signal back to its default action, whatever this program set up.
void ResetEverySignal()
{
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        sigaction(signalNumber, &defaults, nullptr);  // fails, harmlessly, for SIGKILL and SIGSTOP
}

void CloseRange(int first, int last)
{
    if (first > last)
        return;
    if (close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0)
        return;
    for (int fd = first; fd <= last && fd < 65536; ++fd)  // kernels before 5.9
        close(fd);
}

// Closes every descriptor above standard error but these (in ascending order).
void CloseAllBut(const int* keep, int count)
{
    int next = STDERR_FILENO + 1;
    for (int i = 0; i < count; ++i) {
        CloseRange(next, keep[i] - 1);
        next = keep[i] + 1;
    }
    CloseRange(next, INT_MAX);
}

void SortAscending(int* fds, int count)
{
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && fds[j - 1] > fds[j]; --j) {
            const int swapped = fds[j];
            fds[j] = fds[j - 1];
            fds[j - 1] = swapped;
        }
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void Report(int fd, WatchdogReport::Kind kind, int value)
{
    const WatchdogReport report{kind, value};
    WriteAll(fd, &report, sizeof report);
}

// Calls `each` for every child of this process, as the kernel lists them.
template <class Each>
void ForEachChild(Each&& each)
{
    char path[64] = "/proc/self/task/";
    std::size_t length = std::strlen(path);
    char digits[12];
    std::size_t count = 0;
    for (unsigned value = static_cast<unsigned>(getpid()); count == 0 || value > 0; value /= 10)
        digits[count++] = static_cast<char>('0' + value % 10);
    while (count > 0)
        path[length++] = digits[--count];
    std::memcpy(path + length, "/children", sizeof "/children");
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    pid_t pid = 0;
    char buffer[512];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] >= '0' && buffer[i] <= '9') {
                pid = pid * 10 + (buffer[i] - '0');
            } else if (pid > 0) {
                each(pid);
                pid = 0;
            }
        }
    }
    if (pid > 0)
        each(pid);
    close(fd);
}

// Collects every child but the downloader that has ended.
void CollectEndedChildren(pid_t downloader)
{
    ForEachChild([downloader](pid_t child) {
        if (child != downloader)
            waitpid(child, nullptr, WNOHANG);
    });
}

// Ends the downloader's group (which its uncollected end keeps from being handed on) and everything
// below this process that left it: as each is killed, what it started comes to this process, the
// subreaper, and is killed in its turn. Gives up after ten seconds of processes that do not die
// (stuck in the kernel).
void EndEverythingBelow(pid_t downloader)
{
    kill(-downloader, SIGKILL);
    for (int round = 0; round < 10000; ++round) {
        int others = 0;
        ForEachChild([downloader, &others](pid_t child) {
            if (child == downloader)
                return;
            ++others;
            kill(child, SIGKILL);
            waitpid(child, nullptr, WNOHANG);
        });
        if (others == 0)
            return;
        nanosleep(&OneMillisecond, nullptr);
    }
}

// The wait status the downloader's end makes, as waitpid would have given it.
int WaitStatus(const siginfo_t& info)
{
    if (info.si_code == CLD_EXITED)
        return (info.si_status & 0xff) << 8;
    return (info.si_status & 0x7f) | (info.si_code == CLD_DUMPED ? 0x80 : 0);
}

int OpenProcessHandle(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

}  // namespace

void BecomeWatchdog(const WatchdogSetup& setup)
{
    ResetEverySignal();
    // The endings that reach the whole group (Ctrl-C, a hang-up) are the program's to act on; this
    // process acts when the program has gone, whichever way it went.
    for (int signalNumber : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE})
        (void)signal(signalNumber, SIG_IGN);  // a valid signal: cannot fail
    int keep[] = {setup.outputFd, setup.errorsFd, setup.lifelineFd, setup.reportFd};
    SortAscending(keep, 4);
    CloseAllBut(keep, 4);
    sigset_t none;
    sigemptyset(&none);
    (void)pthread_sigmask(SIG_SETMASK, &none, nullptr);  // cannot fail with a valid set
    // What the downloader starts and leaves (a descendant that made a session of its own) comes to
    // this process when its parent ends, not to the system's first process.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) {
        Report(setup.reportFd, WatchdogReport::NotStarted, errno);
        _exit(0);
    }
    const pid_t watchdog = getpid();
    const pid_t downloader = _Fork();  // no fork handlers: they need not be safe here
    if (downloader == 0) {
        close(started[0]);
        close(setup.lifelineFd);
        close(setup.reportFd);
        BecomeDownloader(setup.argv, setup.folder, setup.outputFd, setup.errorsFd, started[1], watchdog);
    }
    const int forkError = errno;
    close(started[1]);
    close(setup.outputFd);
    close(setup.errorsFd);
    if (downloader < 0) {
        Report(setup.reportFd, WatchdogReport::NotStarted, forkError);
        _exit(0);
    }
    int execError = 0;
    ssize_t count;
    while ((count = read(started[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(started[0]);
    if (count == static_cast<ssize_t>(sizeof execError)) {
        while (waitpid(downloader, nullptr, 0) < 0 && errno == EINTR) {
        }
        Report(setup.reportFd, WatchdogReport::NotStarted, execError);
        _exit(0);
    }
    Report(setup.reportFd, WatchdogReport::Started, downloader);

    // The downloader's end is reported at once, but it is collected only once the program lets go:
    // until then its process group cannot be handed to another process, so the program may still
    // end it by its number.
    const int processHandle = OpenProcessHandle(downloader);
    bool ended = false;
    bool released = false;
    for (;;) {
        pollfd watched[2] = {{setup.lifelineFd, POLLIN, 0}, {processHandle, POLLIN, 0}};
        const nfds_t watchedCount = (!ended && processHandle >= 0) ? 2 : 1;
        // Without a process handle, look for the downloader's end now and then.
        const int timeoutMs = (!ended && processHandle < 0) ? 50 : 1000;
        if (poll(watched, watchedCount, timeoutMs) < 0 && errno != EINTR)
            nanosleep(&OneMillisecond, nullptr);
        if (!ended) {
            siginfo_t info{};
            const int waited = waitid(P_PID, static_cast<id_t>(downloader), &info, WEXITED | WNOHANG | WNOWAIT);
            if (waited == 0 && info.si_pid == downloader) {
                EndEverythingBelow(downloader);
                Report(setup.reportFd, WatchdogReport::Ended, WaitStatus(info));
                ended = true;
            } else if (waited < 0 && errno != EINTR) {
                const int waitError = errno;
                EndEverythingBelow(downloader);
                Report(setup.reportFd, WatchdogReport::EndUnknown, waitError);
                ended = true;
            }
        }
        CollectEndedChildren(downloader);
        if (watched[0].revents != 0) {
            char command = 0;
            const ssize_t got = read(setup.lifelineFd, &command, 1);
            if (got < 0 && errno == EINTR)
                continue;
            released = got == 1 && command == WatchdogRelease;
            if (got <= 0 || released)
                break;
        }
    }
    EndEverythingBelow(downloader);
    while (waitpid(downloader, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!released)
        RemoveNotedFolders();
    _exit(0);
}

void BecomeDownloader(char* const* argv, const char* folder, int outputFd, int errorsFd, int reportFd, pid_t parent)
{
    auto fail = [reportFd] {
        const int error = errno;
        (void)!write(reportFd, &error, sizeof error);
        _exit(127);
    };
    ResetEverySignal();
    setpgid(0, 0);
    // The kernel ends the downloader when the watchdog ends, even when it is killed outright; one that
    // died before this line is caught by the check after it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(outputFd, STDOUT_FILENO) < 0
        || dup2(errorsFd, STDERR_FILENO) < 0 || chdir(folder) != 0)
        fail();
    // Nothing this program holds open reaches the downloader; the report closes itself at exec.
    const int keep[] = {reportFd};
    CloseAllBut(keep, 1);
    sigset_t none;
    sigemptyset(&none);
    if (const int error = pthread_sigmask(SIG_SETMASK, &none, nullptr); error != 0) {
        errno = error;
        fail();
    }
    execve(argv[0], argv, environ);
    fail();
    _exit(127);
}

}  // namespace platform::posix
