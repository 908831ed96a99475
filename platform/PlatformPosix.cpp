// The platform layer on Linux and other POSIX systems: programs are looked up by hand (never in the
// working directory) and started with posix_spawn and an argument vector, never through a shell.
#include "platform/Platform.h"

#include "platform/EmbeddedIcons.h"
#include "platform/ErrorTail.h"
#include "platform/FirstLine.h"
#include "platform/ProgramSearch.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#undef None  // X11's, which would stand for the program's own names

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>
#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

const wxChar PathSeparator = wxT('/');

namespace {

const char FileManagerOpenerName[] = "xdg-open";

std::string ToBytes(const wxString& text) { return std::string(text.utf8_str()); }

std::string DirectoryOfThisProgram()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

std::vector<wxString> SearchPathDirectories()
{
    const char* path = std::getenv("PATH");
    return AbsoluteSearchFolders(path ? wxString::FromUTF8(path) : wxString(), wxT(':'),
                                 [](const wxString& entry) { return entry[0] == wxT('/'); });
}

// Like the shell's search: the first executable regular file wins.
Candidate Probe(const wxString& path)
{
    struct stat info {};
    const std::string bytes = ToBytes(path);
    if (stat(bytes.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Candidate::Missing;
    return access(bytes.c_str(), X_OK) == 0 ? Candidate::Runnable : Candidate::NotRunnable;
}

// A match that is not executable turns "not found" into "permission denied".
int NotFoundError(const ProgramSearchResult& found) { return found.sawNotRunnable ? EACCES : ENOENT; }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    void Reset(int fd)
    {
        Close();
        fd_ = fd;
    }

private:
    int fd_;
};

struct Pipe {
    FileDescriptor read, write;
    bool Open()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        read.Reset(ends[0]);
        write.Reset(ends[1]);
        return true;
    }
};

// The child starts with default signal handling and nothing blocked, whatever this process or the
// calling thread has set up; its standard input is /dev/null.
// What a child starts with at its default action, whatever this program has set up for itself.
constexpr int SignalsAtDefaultInChildren[] = {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD};

class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int signalNumber : SignalsAtDefaultInChildren)
            sigaddset(&defaults, signalNumber);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }

    // Returns 0 or the error that kept the program from starting (glibc reports exec failures).
    int Spawn(pid_t& pid, const std::vector<std::string>& argv)
    {
        std::vector<char*> pointers;
        for (const std::string& argument : argv)
            pointers.push_back(const_cast<char*>(argument.c_str()));
        pointers.push_back(nullptr);
        return posix_spawn(&pid, argv[0].c_str(), &actions_, &attributes_, pointers.data(), environ);
    }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// Removes a folder and everything in it, never following a link, with only calls that are safe in a
// signal handler (no memory is allocated), so that a signal can clean up on its way out.
void RemoveTreeAt(int parentFd, const char* name, int depth = 0)
{
    if (unlinkat(parentFd, name, 0) == 0 || (errno != EISDIR && errno != EPERM))
        return;
    constexpr int DeepestFolder = 32;
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    alignas(dirent64) char entries[4096];
    bool removedSome = true;
    while (removedSome && depth < DeepestFolder) {
        // Entries shift as they are removed: read again from the start until a pass removes nothing.
        removedSome = false;
        lseek(fd, 0, SEEK_SET);
        ssize_t count;
        while ((count = getdents64(fd, entries, sizeof entries)) > 0) {
            for (ssize_t offset = 0; offset < count;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
                offset += entry->d_reclen;
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                    RemoveTreeAt(fd, entry->d_name, depth + 1);
                    removedSome = true;
                }
            }
        }
    }
    close(fd);
    unlinkat(parentFd, name, AT_REMOVEDIR);
}

// What an ending of this program must still clean up: the running downloader's process group and
// the private folders that exist. Signal handlers read it, so it is fixed in size and lock-free.
constexpr pid_t GroupBeingStarted = -1;
std::atomic<pid_t> groupToEnd{0};
std::atomic<int> signalWhileStarting{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free
                  && std::atomic<bool>::is_always_lock_free,
              "read from a signal handler");

struct FolderToRemove {
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX];
};
FolderToRemove foldersToRemove[4];

// Returns the slot that holds the path, or -1 when none is free (the folder is then only removed
// the usual way).
int RemoveOnEnding(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < static_cast<int>(std::size(foldersToRemove)); ++slot) {
        FolderToRemove& folder = foldersToRemove[slot];
        bool expected = false;
        if (folder.claimed.compare_exchange_strong(expected, true)) {
            std::memcpy(folder.path, path.c_str(), path.size() + 1);
            folder.ready.store(true);
            return slot;
        }
    }
    return -1;
}

void ForgetOnEnding(int slot)
{
    if (slot < 0)
        return;
    foldersToRemove[slot].ready.store(false);
    foldersToRemove[slot].claimed.store(false);
}

// Once an ending has begun no private folder is made; one being made then is waited for, so that
// the cleanup's pass finds it noted down. Its maker blocks signals meanwhile, so a signal handler never
// waits for its own thread.
std::atomic<bool> ending{false};
std::atomic<int> foldersBeingMade{0};

void CleanUpForEnding()
{
    ending.store(true);
    if (const pid_t group = groupToEnd.load(); group > 0)
        kill(-group, SIGKILL);
    const timespec pause{0, 1000000};
    for (int waited = 0; foldersBeingMade.load() > 0 && waited < 1000; ++waited)
        nanosleep(&pause, nullptr);
    // The thread that made a folder may be removing it at the same time: go on until it is gone.
    for (FolderToRemove& folder : foldersToRemove) {
        for (int attempt = 0; folder.ready.load() && attempt < 100; ++attempt) {
            RemoveTreeAt(AT_FDCWD, folder.path);
            struct stat left {};
            if (lstat(folder.path, &left) != 0)
                break;
            nanosleep(&pause, nullptr);
        }
    }
}

void EndAsTheSignalAsks(int signalNumber)
{
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

extern "C" void OnEndingSignal(int signalNumber)
{
    if (groupToEnd.load() == GroupBeingStarted) {
        signalWhileStarting.store(signalNumber);  // the starting thread ends both once the group is known
        return;
    }
    CleanUpForEnding();
    EndAsTheSignalAsks(signalNumber);
}

extern "C" void OnExit() { CleanUpForEnding(); }

// The toolkit ends the program with _exit() when its connection to the X server breaks (the server
// ends at logout, or the window is killed), which runs nothing of the program's: clean up first.
XIOErrorHandler displayLostBefore = nullptr;
extern "C" int OnDisplayLost(Display* display)
{
    CleanUpForEnding();
    return displayLostBefore ? displayLostBefore(display) : 0;
}

// From the first private folder on, the signals that end this program (a logout, `kill`, Ctrl-C,
// Ctrl-\, an abort), its exit and the loss of its display clean up first, then end it as they would
// have. A signal that is ignored (nohup) or handled otherwise is left as it is.
void CleanUpOnEnding()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        std::atexit(OnExit);
        if (GdkDisplay* display = gdk_display_get_default(); display && GDK_IS_X11_DISPLAY(display))
            displayLostBefore = XSetIOErrorHandler(OnDisplayLost);
        struct sigaction handler {};
        handler.sa_handler = OnEndingSignal;
        sigemptyset(&handler.sa_mask);
        for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT}) {
            struct sigaction current {};
            if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
                sigaction(signalNumber, &handler, nullptr);
        }
    });
}

// For the length of one run, an ending of this program ends the downloader's process group first:
// it must not run on on its own. Only one run at a time.
class EndingsEndTheDownloader {
public:
    EndingsEndTheDownloader()
    {
        CleanUpOnEnding();
        groupToEnd.store(GroupBeingStarted);
    }
    EndingsEndTheDownloader(const EndingsEndTheDownloader&) = delete;
    EndingsEndTheDownloader& operator=(const EndingsEndTheDownloader&) = delete;
    ~EndingsEndTheDownloader() { Started(0); }

    // From now on an ending ends `group` (0: nothing runs).
    void Started(pid_t group)
    {
        groupToEnd.store(group);
        if (const int signalNumber = signalWhileStarting.exchange(0)) {
            CleanUpForEnding();
            EndAsTheSignalAsks(signalNumber);
        }
    }

    // The downloader has ended; what it left running is no longer this run's to end.
    void Ended() { groupToEnd.store(0); }
};

int Collect(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The child's side of SpawnDownloader, between fork and exec: only calls that are safe there.
[[noreturn]] void BecomeDownloader(char* const* argv, const char* folder, int outputFd, int errorsFd,
                                   int reportFd, pid_t parent)
{
    auto fail = [reportFd] {
        const int error = errno;
        (void)!write(reportFd, &error, sizeof error);
        _exit(127);
    };
    for (int signalNumber : SignalsAtDefaultInChildren)
        signal(signalNumber, SIG_DFL);
    setpgid(0, 0);
    // The kernel ends the downloader when the thread that started it ends, even when this program is
    // killed outright; one that died before this line is caught by the check after it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    const int input = open("/dev/null", O_RDONLY);
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(outputFd, STDOUT_FILENO) < 0
        || dup2(errorsFd, STDERR_FILENO) < 0 || chdir(folder) != 0)
        fail();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, environ);
    fail();
    _exit(127);
}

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


// 0 when the path names an existing folder, otherwise why not (ENOENT, ENOTDIR, ...).
int FolderError(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// Like `mkdir -p`: returns 0, or the error that kept a folder of the path from being made.
int MakeFolders(const std::string& path)
{
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (end == std::string::npos)
            return FolderError(path);
    }
}

// The downloader reads '$', '%' and a leading '~' in the paths it is given as its own syntax, so the
// private folder's path holds none of them.
bool UsableForPrivateFolders(const char* folder) { return folder && folder[0] == '/' && !std::strpbrk(folder, "$%"); }

// Another user who may rename what is inside a folder could swap the private folder, or the link in
// it, for one of their own. In a sticky folder (such as /tmp) only an entry's owner may; in a folder
// of the user's own that nobody else may write to, nobody may.
bool NobodyElseCanRenameIn(const struct stat& folder)
{
    const uid_t user = getuid();
    const bool sticky = (folder.st_mode & S_ISVTX) && (folder.st_uid == 0 || folder.st_uid == user);
    const bool ownAndPrivate = folder.st_uid == user && !(folder.st_mode & (S_IWGRP | S_IWOTH));
    return sticky || ownAndPrivate;
}

// Where private folders are made: the user's runtime folder when it is theirs alone, as a desktop
// session makes it; otherwise the temporary folder, where it is safe. Returns false and fills
// `failure` when there is no safe place.
bool FolderForPrivateFolders(std::string& folder, FolderFailure& failure)
{
    struct stat info {};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (UsableForPrivateFolders(runtime) && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == getuid() && (info.st_mode & 0777) == 0700) {
        folder = runtime;
        return true;
    }
    const char* temporary = std::getenv("TMPDIR");
    folder = UsableForPrivateFolders(temporary) ? temporary : "/tmp";
    FolderFailure::Kind kind = FolderFailure::Kind::None;
    int error = 0;
    if (stat(folder.c_str(), &info) != 0) {
        kind = FolderFailure::Kind::TemporaryFolder;
        error = errno;
    } else if (!S_ISDIR(info.st_mode)) {
        kind = FolderFailure::Kind::TemporaryFolder;
        error = ENOTDIR;
    } else if (!NobodyElseCanRenameIn(info)) {
        kind = FolderFailure::Kind::UnsafeTemporaryFolder;
    }
    failure = {kind, wxString::FromUTF8(folder), error};
    return kind == FolderFailure::Kind::None;
}

std::string HomeFolderBytes()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// The working folder's name need not be valid text, so a relative path is joined to it byte for byte.
// Returns 0, or why the working folder cannot be named (it may have been removed).
int AbsolutePath(const wxString& path, std::string& absolute)
{
    const std::string bytes = ToBytes(path);
    if (!bytes.empty() && bytes[0] == '/') {
        absolute = bytes;
        return 0;
    }
    std::unique_ptr<char, decltype(&std::free)> workingFolder(getcwd(nullptr, 0), &std::free);
    if (!workingFolder)
        return errno;
    absolute = std::string(workingFolder.get()) + "/" + bytes;
    return 0;
}

}  // namespace

wxString HomeFolder() { return wxString::FromUTF8(HomeFolderBytes()); }

wxString WholeFolder(const wxString& folder) { return folder; }

wxString WithoutSurroundingQuotes(const wxString& folder) { return folder; }

wxString MissingDownloaderAdvice()
{
    return wxT("Brindlewood runs yt-dlp, which it looks for beside itself and on PATH. Install the "
               "package yt-dlp (sudo apt install yt-dlp), then click Download again.");
}

// The downloader writes in the locale's encoding, UTF-8 on these systems.
std::vector<wxString> DownloaderOutputOptions() { return {}; }

bool FindDownloader(Downloader& downloader, LaunchFailure& failure)
{
    const ProgramSearchResult found = SearchForDownloader(wxString::FromUTF8(DirectoryOfThisProgram()),
                                                          SearchPathDirectories(), wxString(), PathSeparator, Probe);
    if (found.path.empty()) {
        failure = {DownloaderProgramName(wxString()), NotFoundError(found)};
        return false;
    }
    downloader = {found.path, found.name};
    return true;
}

// As the downloaders themselves read it: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config.
std::vector<wxString> UserConfigurationFolders()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        return {wxString::FromUTF8(configHome)};
    const std::string home = HomeFolderBytes();
    if (home.empty())
        return {};
    return {wxString::FromUTF8(home + "/.config")};
}

std::vector<wxString> SystemConfigurationFolders() { return {wxT("/etc")}; }

namespace {

// The path with links resolved as far as folders exist, and "." and ".." folded in the rest.
std::string ResolvedPath(const std::string& absolute)
{
    std::string existing = absolute;
    std::vector<std::string> rest;
    for (;;) {
        if (std::unique_ptr<char, decltype(&std::free)> real(realpath(existing.c_str(), nullptr), &std::free); real) {
            std::string resolved = real.get();
            for (const std::string& name : rest) {
                if (name.empty() || name == ".")
                    continue;
                if (name == "..")
                    resolved.erase(std::max<std::size_t>(resolved.rfind('/'), 1));
                else
                    resolved += (resolved == "/" ? "" : "/") + name;
            }
            return resolved;
        }
        const std::size_t slash = existing.rfind('/');
        if (slash == std::string::npos || existing == "/")
            return absolute;
        rest.insert(rest.begin(), existing.substr(slash + 1));
        existing = slash == 0 ? "/" : existing.substr(0, slash);
    }
}

}  // namespace

bool SameFolder(const wxString& first, const wxString& second)
{
    std::string a, b;
    if (AbsolutePath(first, a) != 0 || AbsolutePath(second, b) != 0)
        return false;
    struct stat infoA {}, infoB {};
    if (stat(a.c_str(), &infoA) == 0 && stat(b.c_str(), &infoB) == 0)
        return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    return ResolvedPath(a) == ResolvedPath(b);
}

bool IsFile(const wxString& path)
{
    struct stat info {};
    return stat(ToBytes(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

PrivateFolder::PrivateFolder()
{
    CleanUpOnEnding();
    std::string parent;
    if (!FolderForPrivateFolders(parent, failure_))
        return;
    std::string pattern = parent + "/brindlewood-XXXXXX";
    // A signal between making the folder and noting it down would leave it behind.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    foldersBeingMade.fetch_add(1);
    if (ending.load()) {
        failure_ = {FolderFailure::Kind::TemporaryFolder, wxString::FromUTF8(parent), ECANCELED};
    } else if (mkdtemp(pattern.data())) {  // mode 0700
        path_ = wxString::FromUTF8(pattern);
        cleanupSlot_ = RemoveOnEnding(pattern);
    } else {
        failure_ = {FolderFailure::Kind::TemporaryFolder, wxString::FromUTF8(parent), errno};
    }
    foldersBeingMade.fetch_sub(1);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

PrivateFolder::~PrivateFolder()
{
    if (path_.empty())
        return;
    RemoveTreeAt(AT_FDCWD, ToBytes(path_).c_str());
    ForgetOnEnding(cleanupSlot_);
}

wxString PrivateFolder::LinkTo(const wxString& target, const wxString& name, int& errorCode)
{
    const std::string link = ToBytes(path_ + PathSeparator + name);
    std::string targetPath;
    errorCode = AbsolutePath(target, targetPath);
    if (errorCode == 0)
        errorCode = MakeFolders(targetPath);
    if (errorCode == 0 && symlink(targetPath.c_str(), link.c_str()) != 0)
        errorCode = errno;
    return errorCode == 0 ? wxString::FromUTF8(link) : wxString();
}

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

bool OpenFolder(const wxString& folder, LaunchFailure& failure)
{
    const ProgramSearchResult opener =
        SearchFolders(SearchPathDirectories(), FileManagerOpenerName, wxString(), PathSeparator, Probe);
    if (opener.path.empty()) {
        failure = {FileManagerOpenerName, NotFoundError(opener)};
        return false;
    }
    std::string path;
    int pathError = AbsolutePath(folder, path);
    if (pathError == 0)
        pathError = FolderError(path);
    if (pathError != 0) {
        failure = {wxString(FileManagerOpenerName) + wxT(" ") + wxString::FromUTF8(path), pathError};
        return false;
    }
    SpawnSetup setup;
    pid_t pid = 0;
    const int spawnError = setup.Spawn(pid, {ToBytes(opener.path), path});
    if (spawnError != 0) {
        failure = {opener.path, spawnError};
        return false;
    }
    // Nobody waits for the file manager, but its end must still be collected.
    std::thread([pid] { Collect(pid); }).detach();
    return true;
}

// On Linux the icon comes with the program itself rather than from the icon theme, so that a build
// that was never installed shows it too.
wxIconBundle ApplicationIcons()
{
    // The PNG decoder is registered at start-up, but a window may be built before that or without
    // it (the tests build the dialog on its own).
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxIconBundle icons;
    for (std::size_t i = 0; i < EmbeddedApplicationIconCount; ++i) {
        const EmbeddedPng& png = EmbeddedApplicationIcons[i];
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap::NewFromPNGData(png.data, png.size));
        icons.AddIcon(icon);
    }
    return icons;
}

// GTK publishes each widget to screen readers through its ATK object; the name is set there.
void SetAccessibleName(wxWindow& control, const wxString& name)
{
    GtkWidget* widget = control.GetHandle();
    if (!widget)
        return;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        atk_object_set_name(accessible, name.utf8_str());
}

}  // namespace platform
