// The private folder the downloader runs in: made only where no other user can rename what is in
// it or above it, held open and reached through that descriptor, removed with everything in it, also
// when the program ends unexpectedly.
#include "platform/Platform.h"

#include "platform/Utf8Text.h"
#include "platform/posix/Descriptors.h"
#include "platform/posix/FolderRights.h"
#include "platform/posix/Paths.h"
#include "platform/posix/Processes.h"
#include "platform/posix/SignalSafe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using namespace native;

// The downloader reads '$', '%' and a leading '~' in the paths it is given as its own syntax. The
// private folder now reaches it through a descriptor's path, but a folder so named stays passed
// over: nothing is gained by making one there.
bool UsableForPrivateFolders(const char* folder) { return folder && folder[0] == '/' && !std::strpbrk(folder, "$%"); }

// Another user who may rename what is inside a folder could swap the private folder for one of
// their own. In a sticky folder (such as /tmp) of the user's or root's only an entry's owner may; in
// a folder nobody else may change, nobody may.
bool NobodyElseCanRenameIn(const struct stat& folder, const std::string& path)
{
    const bool sticky = (folder.st_mode & S_ISVTX) && TrustedOwner(folder.st_uid);
    return sticky || !OthersMayChange(folder, HasAccessList(path));
}

// The same holds for every folder above: another user who may rename one of them could move the
// whole branch away and build one of their own in its place, the private folder's name included
// (anyone may read it from the downloader's command line). Each is a real folder, not a link.
// `folder` has no links.
bool NobodyElseCanRenameAbove(const std::string& folder)
{
    for (std::size_t end = folder.rfind('/'); end != std::string::npos && end > 0; end = folder.rfind('/', end - 1)) {
        struct stat info {};
        const std::string above = folder.substr(0, end);
        if (lstat(above.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !NobodyElseCanRenameIn(info, above))
            return false;
    }
    struct stat root {};
    return lstat("/", &root) == 0 && !OthersMayChange(root, HasAccessList("/"));
}

// The folder with every link resolved, as bytes, or empty with errno set.
std::string RealPath(const char* folder)
{
    std::unique_ptr<char, decltype(&std::free)> real(realpath(folder, nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// The user's runtime folder when it is theirs alone, as a desktop session makes it: a real folder
// (a link could be turned elsewhere), 0700, with nothing above it that another user could rename.
bool UsableRuntimeFolder(const char* runtime, std::string& folder)
{
    struct stat info {};
    if (!UsableForPrivateFolders(runtime) || lstat(runtime, &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != getuid() || (info.st_mode & 0777) != 0700)
        return false;
    folder = RealPath(runtime);
    return !folder.empty() && NobodyElseCanRenameAbove(folder);
}

// Where private folders are made: the user's runtime folder when it is usable; otherwise the
// temporary folder, where it is safe. Returns false and fills `failure` when there is no safe place.
bool FolderForPrivateFolders(std::string& folder, FolderFailure& failure)
{
    if (UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), folder))
        return true;
    const char* temporary = std::getenv("TMPDIR");
    const std::string named = UsableForPrivateFolders(temporary) ? temporary : "/tmp";
    FolderFailure::Kind kind = FolderFailure::Kind::None;
    int error = 0;
    struct stat info {};
    folder = RealPath(named.c_str());
    if (folder.empty() || stat(folder.c_str(), &info) != 0) {
        kind = FolderFailure::Kind::TemporaryFolder;
        error = errno;
    } else if (!S_ISDIR(info.st_mode)) {
        kind = FolderFailure::Kind::TemporaryFolder;
        error = ENOTDIR;
    } else if (!NobodyElseCanRenameIn(info, folder) || !NobodyElseCanRenameAbove(folder)) {
        kind = FolderFailure::Kind::UnsafeTemporaryFolder;
    }
    failure = {kind, FromUtf8Replacing(named), error};
    return kind == FolderFailure::Kind::None;
}

}  // namespace

struct PrivateFolder::State {
    int watchdogSlot = -1;  // where the folder's watchdog is kept for the runs in it
    std::string madeAt;     // the folder's own name, as bytes, for its removal
    FileDescriptor handle;  // held on the folder, which Path() reaches through it
};

PrivateFolder::PrivateFolder() : state_(std::make_unique<State>())
{
    if (const int unreachable = MakeDescriptorsReachable(); unreachable != 0) {
        failure_ = {FolderFailure::Kind::DescriptorsUnreachable, wxT("/proc"), unreachable};
        return;
    }
    std::string parent;
    if (!FolderForPrivateFolders(parent, failure_))
        return;
    within_ = FromUtf8Replacing(parent);
    std::string name = parent + "/brindlewood-XXXXXX";
    // The watchdog makes the folder: from its first moment on it goes however this program ends.
    auto watchdog = std::make_unique<Watchdog>();
    if (const int error = watchdog->Start(&name); error != 0) {
        failure_ = {FolderFailure::Kind::TemporaryFolder, FromUtf8Replacing(parent), error};
        return;
    }
    state_->madeAt = name;
    state_->handle.Reset(open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat made {};
    if (!state_->handle.IsOpen() || fstat(state_->handle.Get(), &made) != 0)
        failure_ = {FolderFailure::Kind::TemporaryFolder, FromUtf8Replacing(parent), errno};
    // A run in the folder finds the watchdog by the folder's identity.
    state_->watchdogSlot = KeepFolderWatchdog(std::move(watchdog), made.st_dev, made.st_ino);
    // Its name, which need not be valid text, is not used again until it is removed.
    if (failure_.kind == FolderFailure::Kind::None)
        path_ = DescriptorPath(state_->handle.Get());
}

// What stays has been reported; the watchdog is let go of all the same.
PrivateFolder::~PrivateFolder()
{
    Remove();
    ReleaseFolderWatchdog(state_->watchdogSlot);
}

// Removed by the name it was made with: the descriptor's path leads to it but cannot be removed.
std::optional<LeftBehind> PrivateFolder::Remove()
{
    if (state_->madeAt.empty())
        return std::nullopt;
    RemovalFailure failure;
    if (!RemoveTree(state_->madeAt.c_str(), &failure)) {
        // A name the downloader made need not be valid text; no byte of it is dropped.
        wxString shown = wxString::FromUTF8(failure.path);
        if (shown.empty())
            shown = wxString(failure.path, wxConvISO8859_1);
        return LeftBehind{shown, failure.errorCode};
    }
    ReleaseFolderWatchdog(state_->watchdogSlot);
    state_->watchdogSlot = -1;
    state_->madeAt.clear();
    return std::nullopt;
}

}  // namespace platform
