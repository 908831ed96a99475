// A private folder's watchdog, which never calls exec, and the downloader between fork and exec.
// Part of the signal-safe code: see SignalSafe.h for the rule every function here keeps.
#include "platform/posix/SignalSafe.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform::native {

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

void CollectChild(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void CloseBoth(const int (&fds)[2])
{
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
}

bool ReadAll(int fd, void* data, std::size_t size)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t count = read(fd, bytes, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

// Receives one command byte from the lifeline with the descriptors that came with it (two at most;
// any others are closed). Returns what recvmsg returns: 0 once the program has gone.
ssize_t ReceiveCommand(int lifelineFd, char& command, int (&fds)[2])
{
    iovec data{&command, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = recvmsg(lifelineFd, &message, MSG_CMSG_CLOEXEC);
    if (got <= 0)
        return got;
    std::size_t kept = 0;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            if (kept < 2)
                fds[kept++] = fd;
            else
                close(fd);
        }
    }
    return got;
}

// A run's request, kept where nothing need be allocated.
char runRequest[LargestRunRequest];
char* runArguments[MostRunArguments + 1];

// Reads a run's request from the lifeline and starts its downloader below this process, with its
// output into `fds`, which are closed here. Returns its process ID, or 0 when it did not start
// (which is reported).
pid_t StartRun(const WatchdogSetup& setup, const int (&fds)[2])
{
    auto notStarted = [&setup, &fds](int error) {
        CloseBoth(fds);
        Report(setup.reportFd, WatchdogReport::NotStarted, error);
        return pid_t{0};
    };
    std::size_t length = 0;
    if (!ReadAll(setup.lifelineFd, &length, sizeof length) || length == 0 || length > LargestRunRequest
        || !ReadAll(setup.lifelineFd, runRequest, length) || runRequest[length - 1] != '\0')
        return notStarted(EPROTO);
    const char* folder = runRequest;
    std::size_t count = 0;
    for (std::size_t at = std::strlen(folder) + 1; at < length && count < MostRunArguments;
         at += std::strlen(runRequest + at) + 1)
        runArguments[count++] = runRequest + at;
    runArguments[count] = nullptr;
    if (count == 0 || fds[0] < 0 || fds[1] < 0)
        return notStarted(EPROTO);

    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0)
        return notStarted(errno);
    const pid_t watchdog = getpid();
    const pid_t downloader = _Fork();  // no fork handlers: they need not be safe here
    if (downloader == 0) {
        close(started[0]);
        close(setup.lifelineFd);
        close(setup.reportFd);
        BecomeDownloader(runArguments, folder, fds[0], fds[1], started[1], watchdog);
    }
    const int forkError = errno;
    close(started[1]);
    if (downloader < 0) {
        close(started[0]);
        return notStarted(forkError);
    }
    CloseBoth(fds);
    int execError = 0;
    ssize_t got;
    while ((got = read(started[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(started[0]);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        CollectChild(downloader);
        Report(setup.reportFd, WatchdogReport::NotStarted, execError);
        return 0;
    }
    Report(setup.reportFd, WatchdogReport::Started, downloader);
    return downloader;
}

// The run being watched: its downloader, the handle its end is noticed by, and whether it ended.
struct WatchedRun {
    pid_t downloader = 0;
    int processHandle = -1;
    bool ended = true;
};

// Starts the run the program asked for below this process, with its output into `fds`; the run
// before, ended already or not, is ended and collected first.
void StartDownloader(const WatchdogSetup& setup, const int (&fds)[2], WatchedRun& run)
{
    if (run.downloader > 0) {
        EndEverythingBelow(run.downloader);
        CollectChild(run.downloader);
        if (run.processHandle >= 0)
            close(run.processHandle);
    }
    run.downloader = StartRun(setup, fds);
    run.processHandle = run.downloader > 0 ? OpenProcessHandle(run.downloader) : -1;
    run.ended = run.downloader <= 0;
}

// Once the downloader has ended, ends everything it started and reports its end.
void NoteTheEnd(const WatchdogSetup& setup, WatchedRun& run)
{
    siginfo_t info{};
    const int waited = waitid(P_PID, static_cast<id_t>(run.downloader), &info, WEXITED | WNOHANG | WNOWAIT);
    if (waited == 0 && info.si_pid == run.downloader) {
        EndEverythingBelow(run.downloader);
        Report(setup.reportFd, WatchdogReport::Ended, WaitStatus(info));
        run.ended = true;
    } else if (waited < 0 && errno != EINTR) {
        const int waitError = errno;
        EndEverythingBelow(run.downloader);
        Report(setup.reportFd, WatchdogReport::EndUnknown, waitError);
        run.ended = true;
    }
}

// Starts each run the program asks for and watches it, until the program lets go (true) or has gone
// (false). A downloader's end is reported at once, but it is collected only once the program lets go
// or asks for the next run: until then its process group cannot be handed to another process, so
// the program may still end it by its number.
bool WatchUntilReleased(const WatchdogSetup& setup, WatchedRun& run)
{
    for (;;) {
        const bool running = run.downloader > 0 && !run.ended;
        pollfd watched[2] = {{setup.lifelineFd, POLLIN, 0}, {run.processHandle, POLLIN, 0}};
        const nfds_t watchedCount = (running && run.processHandle >= 0) ? 2 : 1;
        // Without a process handle, look for the downloader's end now and then.
        const int timeoutMs = (running && run.processHandle < 0) ? 50 : 1000;
        if (poll(watched, watchedCount, timeoutMs) < 0 && errno != EINTR)
            nanosleep(&OneMillisecond, nullptr);
        if (running)
            NoteTheEnd(setup, run);
        CollectEndedChildren(run.downloader);
        if (watched[0].revents == 0)
            continue;
        char command = 0;
        int fds[2] = {-1, -1};
        const ssize_t got = ReceiveCommand(setup.lifelineFd, command, fds);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        if (command == WatchdogRelease)
            return true;
        if (command == WatchdogRun)
            StartDownloader(setup, fds, run);
        else
            CloseBoth(fds);
    }
}

}  // namespace

void BecomeWatchdog(const WatchdogSetup& setup)
{
    ResetEverySignal();
    // The endings that reach the whole group (Ctrl-C, a hang-up) end the program; this process acts
    // when the program has gone, whichever way it went.
    for (int signalNumber : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE})
        (void)signal(signalNumber, SIG_IGN);  // a valid signal: cannot fail
    int keep[] = {setup.lifelineFd, setup.reportFd};
    SortAscending(keep, 2);
    CloseAllBut(keep, 2);
    sigset_t none;
    sigemptyset(&none);
    (void)pthread_sigmask(SIG_SETMASK, &none, nullptr);  // cannot fail with a valid set
    // What the downloader starts and leaves (a descendant that made a session of its own) comes to
    // this process when its parent ends, not to the system's first process.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    // Made here, so that from its first moment on it goes however the program ends.
    if (setup.folder) {
        if (!MakePrivateFolder(setup.folder)) {
            Report(setup.reportFd, WatchdogReport::FolderNotMade, errno);
            _exit(0);
        }
        Report(setup.reportFd, WatchdogReport::FolderMade, 0);
        WriteAll(setup.reportFd, setup.folder + std::strlen(setup.folder) - PrivateFolderNameLetters,
                 PrivateFolderNameLetters);
    }

    WatchedRun run;
    const bool released = WatchUntilReleased(setup, run);
    if (run.downloader > 0) {
        EndEverythingBelow(run.downloader);
        CollectChild(run.downloader);
    }
    if (!released && setup.folder)
        RemoveTree(setup.folder, nullptr);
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

}  // namespace platform::native
