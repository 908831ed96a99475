// The folder a download lands in, held for the run: checked as opened and handed to the downloader
// through this program's descriptor, so that no name is resolved twice.
#include "platform/Platform.h"

#include "platform/Utf8Text.h"
#include "platform/posix/Descriptors.h"
#include "platform/posix/FolderRights.h"
#include "platform/posix/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace native;

struct DownloadFolder::State {
    FileDescriptor handle;  // held on the folder for the run
};

DownloadFolder::DownloadFolder(const wxString& folder) : state_(std::make_unique<State>())
{
    std::string path;
    error_ = AbsolutePath(folder, path);
    if (error_ == 0)
        error_ = MakeFolders(path);
    if (error_ == 0) {
        // A handle that needs no right to read: a drop box (1733) or a folder of the user's that they
        // may write but not list is as good a place to download to as any.
        state_->handle.Reset(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!state_->handle.IsOpen())
            error_ = errno;
    }
    // The downloader and the programs it starts resolve this path to the folder opened here, however
    // its name changes meanwhile; other users may not follow it. Without /proc it leads nowhere.
    if (error_ == 0) {
        const int handle = state_->handle.Get();
        templateFolder_ = DescriptorPath(handle);
        struct stat opened {};
        struct stat reached {};
        if (fstat(handle, &opened) != 0 || stat(ToBytes(templateFolder_).c_str(), &reached) != 0)
            error_ = errno;
        else if (opened.st_dev != reached.st_dev || opened.st_ino != reached.st_ino)
            error_ = ENOENT;
    }
}

DownloadFolder::~DownloadFolder() = default;

// Read from the folder opened, not from its name, which may lead elsewhere by now.
FolderChangers DownloadFolder::Changers() const
{
    const int handle = state_->handle.Get();
    struct stat info {};
    if (handle < 0 || fstat(handle, &info) != 0)
        return {true, false};
    const bool others = OthersMayChange(info, HasAccessList(ToBytes(templateFolder_)));
    return {others, others && LinksProtectedIn(info, LinkProtectionOfThisSystem())};
}

bool DownloadFolder::IsOneOf(const std::vector<wxString>& folders) const
{
    const int handle = state_->handle.Get();
    struct stat opened {};
    if (handle < 0 || fstat(handle, &opened) != 0)
        return false;
    for (const wxString& folder : folders) {
        struct stat other {};
        if (stat(ToBytes(folder).c_str(), &other) == 0 && other.st_dev == opened.st_dev
            && other.st_ino == opened.st_ino)
            return true;
    }
    return false;
}

wxString DownloadFolder::Name() const
{
    const wxString path = Path();
    return path.empty() ? path : path.Mid(path.rfind(wxT('/')) + 1);
}

// The kernel names what a descriptor holds by its path now; a folder removed since is marked
// " (deleted)", which only its count of links tells apart from a name that ends so.
wxString DownloadFolder::Path() const
{
    const int handle = state_->handle.Get();
    struct stat info {};
    if (handle < 0 || fstat(handle, &info) != 0 || info.st_nlink == 0)
        return wxString();
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(handle);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path || path[0] != '/')
        return wxString();
    return FromUtf8Replacing(std::string(path, static_cast<std::size_t>(length)));
}

wxString DownloadFolder::Identity(const wxString& name) const
{
    const int handle = state_->handle.Get();
    struct stat info {};
    if (handle < 0 || fstatat(handle, ToBytes(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return wxString();
    return wxString::Format(wxT("%llu:%llu:%lld:%lld.%09ld"), static_cast<unsigned long long>(info.st_dev),
                            static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
                            static_cast<long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec));
}

int DownloadFolder::Rename(const wxString& from, const wxString& to) const
{
    const int handle = state_->handle.Get();
    const std::string source = ToBytes(from), target = ToBytes(to);
    if (renameat2(handle, source.c_str(), handle, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename without replacing: a second name first, which never replaces.
    if (linkat(handle, source.c_str(), handle, target.c_str(), 0) != 0)
        return errno;
    return unlinkat(handle, source.c_str(), 0) == 0 ? 0 : errno;
}

}  // namespace platform
