// The private folder the downloader runs in: made only where no other user can rename what is in
// it, removed with everything in it, also when the program ends unexpectedly.
#include "platform/Platform.h"

#include "platform/posix/Endings.h"
#include "platform/posix/Paths.h"
#include "platform/posix/Processes.h"
#include "platform/posix/SignalSafe.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using namespace posix;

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

}  // namespace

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
    if (!StartMakingFolder()) {
        failure_ = {FolderFailure::Kind::TemporaryFolder, wxString::FromUTF8(parent), ECANCELED};
    } else if (mkdtemp(pattern.data())) {  // mode 0700
        path_ = wxString::FromUTF8(pattern);
        cleanupSlot_ = RemoveOnEnding(pattern);
    } else {
        failure_ = {FolderFailure::Kind::TemporaryFolder, wxString::FromUTF8(parent), errno};
    }
    FinishedMakingFolder();
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

// What stays has been reported; the slot goes free for the next folder all the same.
PrivateFolder::~PrivateFolder()
{
    Remove();
    ReleaseWatchdog(ForgetOnEnding(cleanupSlot_));
}

std::optional<LeftBehind> PrivateFolder::Remove()
{
    if (path_.empty())
        return std::nullopt;
    RemovalFailure failure;
    if (!RemoveTree(ToBytes(path_).c_str(), &failure)) {
        // A name the downloader made need not be valid text; no byte of it is dropped.
        wxString shown = wxString::FromUTF8(failure.path);
        if (shown.empty())
            shown = wxString(failure.path, wxConvISO8859_1);
        return LeftBehind{shown, failure.errorCode};
    }
    ReleaseWatchdog(ForgetOnEnding(cleanupSlot_));
    cleanupSlot_ = -1;
    path_.clear();
    return std::nullopt;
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

}  // namespace platform
