// The folder a download lands in on Windows: made whole as Windows makes a folder, and reached
// through a link where the downloader would read its path as syntax.
#include "platform/Platform.h"
#include "platform/windows/FolderLinks.h"
#include "platform/windows/FolderRights.h"
#include "platform/windows/Paths.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace platform {

namespace {

using namespace native;

// Like `mkdir -p` for a whole path: returns 0, or the error that kept a folder of the path from
// being made. The root of the path (a drive or a UNC share) is never made. Each folder made is
// added to `made`, parents first.
DWORD MakeFolders(const wxString& whole, std::vector<wxString>& made)
{
    std::size_t start = HasDrive(whole) ? 3 : 0;
    if (whole.StartsWith(wxT("\\\\"))) {
        const std::size_t share = whole.find(wxT('\\'), 2);
        start = share == wxString::npos ? whole.length() : whole.find(wxT('\\'), share + 1);
    }
    for (std::size_t end = whole.find(wxT('\\'), start);; end = whole.find(wxT('\\'), end + 1)) {
        const wxString prefix = whole.substr(0, end);
        if (!prefix.empty() && !prefix.EndsWith(wxT("\\"))) {
            if (CreateDirectoryW(ExtendedLengthPath(prefix).wc_str(), nullptr))
                made.push_back(prefix);
            else if (GetLastError() != ERROR_ALREADY_EXISTS)
                return GetLastError();
        }
        if (end == wxString::npos)
            return FolderError(whole);
    }
}

// Removes what MakeFolders made, the deepest first, as long as each is still empty: a folder for a
// download that never ran is left behind by nobody.
void RemoveMadeFolders(const std::vector<wxString>& made)
{
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
        RemoveDirectoryW(ExtendedLengthPath(*folder).wc_str());
}

}  // namespace

struct DownloadFolder::State {
    wxString folder;                          // the whole folder
    std::optional<PrivateFolder> linkFolder;  // where the link to it is, when it needs one
};

// On Windows the folder is given by its whole name (a handle cannot be named in a path the
// downloader resolves); a folder with '$', which the downloader would read as the environment's, is
// reached through a junction where it can be one (see FolderLinks.h), made in a private folder of
// this object's own: no other user can swap it there, and the downloader reads that path as it is.
// What was made for a junction that then failed is removed again.
DownloadFolder::DownloadFolder(const wxString& folder) : state_(std::make_unique<State>())
{
    state_->folder = WholePath(folder);
    const wxString& whole = state_->folder;
    templateFolder_ = whole;
    if (whole.empty()) {
        error_ = ERROR_INVALID_NAME;
        return;
    }
    if (!whole.Contains(wxT("$")))
        return;
    const PrivateFolder& linkFolder = state_->linkFolder.emplace();
    if (!linkFolder.Made()) {
        error_ = linkFolder.Failure().errorCode != 0 ? linkFolder.Failure().errorCode : ERROR_CANNOT_MAKE;
        return;
    }
    templateFolder_ = JoinPath(linkFolder.Path(), wxT("folder"));
    std::vector<wxString> made;
    error_ = static_cast<int>(MakeFolders(whole, made));
    if (error_ == 0)
        error_ = static_cast<int>(MakeFolderLink(templateFolder_, whole));
    if (error_ != 0)
        RemoveMadeFolders(made);
}

DownloadFolder::~DownloadFolder() = default;

FolderChangers DownloadFolder::Changers() const { return ChangersOf(state_->folder); }

bool DownloadFolder::IsOneOf(const std::vector<wxString>& folders) const
{
    for (const wxString& folder : folders)
        if (SameFolder(state_->folder, folder))
            return true;
    return false;
}

wxString DownloadFolder::Name() const
{
    wxString name = state_->folder;
    while (name.length() > 3 && IsSlash(name.Last()))
        name.RemoveLast();
    const std::size_t separator = name.find_last_of(wxT("\\/"));
    return separator == wxString::npos ? name : name.Mid(separator + 1);
}

wxString DownloadFolder::Path() const { return state_->folder; }

wxString DownloadFolder::Identity(const wxString& name) const
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(ExtendedLengthPath(JoinPath(state_->folder, name)).wc_str(), GetFileExInfoStandard,
                              &data))
        return wxString();
    return wxString::Format(wxT("%lu:%lu:%lu:%lu:%lu:%lu"), data.nFileSizeHigh, data.nFileSizeLow,
                            data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime,
                            data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
}

// Without MOVEFILE_REPLACE_EXISTING nothing at `to` is replaced.
int DownloadFolder::Rename(const wxString& from, const wxString& to) const
{
    if (MoveFileExW(ExtendedLengthPath(JoinPath(state_->folder, from)).wc_str(),
                    ExtendedLengthPath(JoinPath(state_->folder, to)).wc_str(), 0))
        return 0;
    return static_cast<int>(GetLastError());
}

}  // namespace platform
