// Folders and paths: the user's home and settings folders, absolute paths, and whether two paths
// name one folder.
#include "platform/Platform.h"
#include "platform/posix/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <sys/auxv.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

// Paths arrive as wxString and become UTF-8 bytes before any system call; functions that can fail
// return 0 or an errno value, or an empty result. Relative paths are joined to the working folder,
// which SameFolder needs before it compares two folders by identity or, failing that, by resolved
// spelling. The home folder's bytes serve both HomeFolder and the settings folders.
const wxChar PathSeparator = wxT('/');

namespace native {

std::string ToBytes(const wxString& text) { return std::string(text.utf8_str()); }

std::string HomeFolderBytes()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // The reentrant form: the download's worker thread asks too.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no suggestion, hence the fallback size.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* user = nullptr;
    // A user without an entry yields 0 with `user` null, so both are checked. The strings of
    // `entry` lie in `buffer`, so the result is copied out before that goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &user) != 0 || !user || !user->pw_dir)
        return "";
    return user->pw_dir;
}

int AbsolutePath(const wxString& path, std::string& absolute)
{
    const std::string bytes = ToBytes(path);
    // An absolute path never asks for the working folder, so it works even when that has been
    // removed.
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

namespace {

// What "/proc/self" leads to: this process's number in the process folder's namespace, or -1 where
// that folder does not show it.
long ProcessNumberInProcessFolder()
{
    char number[32];
    const ssize_t length = readlink("/proc/self", number, sizeof number - 1);
    if (length <= 0)
        return -1;
    number[length] = '\0';
    char* end = nullptr;
    const long pid = std::strtol(number, &end, 10);
    return *end == '\0' && pid > 0 ? pid : -1;
}

}  // namespace

wxString DescriptorPath(int fd) { return wxString::Format(wxT("/proc/%ld/fd/%d"), ProcessNumberInProcessFolder(), fd); }

int MakeDescriptorsReachable()
{
    if (ProcessNumberInProcessFolder() < 0)
        return ProcessFolderWithoutThisProgram;
    if (prctl(PR_GET_DUMPABLE) == 1)
        return 0;
    if (getauxval(AT_SECURE) != 0 || getuid() != geteuid() || getgid() != getegid())
        return ProgramRunsPrivileged;
    return prctl(PR_SET_DUMPABLE, 1) == 0 ? 0 : ProgramRunsPrivileged;
}

int FolderError(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int MakeFolders(const std::string& path)
{
    // Starting at 1 skips the root: "/a/b" makes "/a", then "/a/b". EEXIST also covers a plain
    // file, which the closing FolderError turns into ENOTDIR.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (end == std::string::npos)
            return FolderError(path);
    }
}

// The path with links resolved as far as folders exist, and "." and ".." folded in the rest.
std::string ResolvedPath(const std::string& absolute)
{
    // Names are moved from the end of `existing` into `rest` until realpath succeeds. With only
    // "/tmp" there, "/tmp/new/../x" leaves "new", "..", "x", which fold to "/tmp/x".
    std::string existing = absolute;
    std::vector<std::string> rest;
    for (;;) {
        if (std::unique_ptr<char, decltype(&std::free)> real(realpath(existing.c_str(), nullptr), &std::free); real) {
            std::string resolved = real.get();
            for (const std::string& name : rest) {
                if (name.empty() || name == ".")
                    continue;
                // Keeping at least one character makes ".." at the root stay at "/".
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

}  // namespace native

using namespace native;

wxString HomeFolder() { return wxString::FromUTF8(HomeFolderBytes()); }

wxString WholeFolder(const wxString& folder) { return folder; }

wxString WithoutSurroundingQuotes(const wxString& folder) { return folder; }

// As the downloaders themselves read it: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config.
std::vector<wxString> UserConfigurationFolders()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        return {wxString::FromUTF8(configHome)};
    const std::string home = HomeFolderBytes();
    // Without this, an unknown home would give "/.config".
    if (home.empty())
        return {};
    return {wxString::FromUTF8(home + "/.config")};
}

std::vector<wxString> SystemConfigurationFolders() { return {wxT("/etc")}; }

bool SameFolder(const wxString& first, const wxString& second)
{
    std::string a, b;
    if (AbsolutePath(first, a) != 0 || AbsolutePath(second, b) != 0)
        return false;
    struct stat infoA {};
    struct stat infoB {};
    // Device and inode match through links and differing spellings; when either path can't be
    // examined, the spellings decide.
    if (stat(a.c_str(), &infoA) == 0 && stat(b.c_str(), &infoB) == 0)
        return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    return ResolvedPath(a) == ResolvedPath(b);
}

bool IsFile(const wxString& path)
{
    struct stat info {};
    // stat follows links, so a link to a regular file counts; any error counts as no.
    return stat(ToBytes(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace platform
