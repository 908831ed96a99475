// The private folder on Windows: made in a temporary folder whose path the downloader reads as it
// is, removed with everything in it (links removed, never followed), and reaching a folder the
// downloader cannot be given by name through a link made here.
#include "platform/Platform.h"
#include "platform/windows/FolderLinks.h"
#include "platform/windows/FolderRights.h"
#include "platform/windows/Paths.h"
#include "platform/windows/PrivateAccess.h"

#include <windows.h>

#include <optional>
#include <random>
#include <vector>

namespace platform {

namespace {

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

// The downloader reads '$', '%' and a leading '~' in the paths it is given as its own syntax, so the
// private folder's path holds none of them.
wxString FolderForPrivateFolders()
{
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    wxString folder(temporary, length <= MAX_PATH ? length : 0);
    if (folder.EndsWith(wxT("\\")))
        folder.RemoveLast();
    if (IsFullyQualified(folder) && folder.find_first_of(wxT("$%")) == wxString::npos)
        return folder;
    return JoinPath(WindowsFolder(), wxT("Temp"));
}

// Removes the folder and everything in it; a link inside is removed, never followed. Notes the
// first file or folder that stayed in `left`.
void RemoveTree(const wxString& folder, std::optional<LeftBehind>& left)
{
    auto noteFailure = [&left](const wxString& path) {
        if (!left)
            left = LeftBehind{path, static_cast<int>(GetLastError())};
    };
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(JoinPath(folder, wxT("*")).wc_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const wxString name(entry.cFileName);
            if (name == wxT(".") || name == wxT(".."))
                continue;
            const wxString path = JoinPath(folder, name);
            const bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            const bool isLink = entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
            if (isFolder && !isLink)
                RemoveTree(path, left);
            else if (isFolder ? !RemoveDirectoryW(path.wc_str()) : !DeleteFileW(path.wc_str()))
                noteFailure(path);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    if (!RemoveDirectoryW(folder.wc_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        noteFailure(folder);
}

}  // namespace

// Made inside the user's temporary folder with an access list of its own: only that user, SYSTEM
// and the administrators may enter it, whoever else may write in the temporary folder.
PrivateFolder::PrivateFolder()
{
    const wxString base = FolderForPrivateFolders();
    PrivateAccess access;
    if (!access.Attributes()) {
        failure_ = {FolderFailure::Kind::TemporaryFolder, base, static_cast<int>(access.Error())};
        return;
    }
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString candidate = JoinPath(base, wxString::Format(wxT("brindlewood-%08x"), random()));
        if (CreateDirectoryW(candidate.wc_str(), access.Attributes())) {
            path_ = candidate;
            within_ = base;
            failure_ = FolderFailure();
            return;
        }
        failure_ = {FolderFailure::Kind::TemporaryFolder, base, static_cast<int>(GetLastError())};
        if (failure_.errorCode != ERROR_ALREADY_EXISTS)
            return;
    }
}

PrivateFolder::~PrivateFolder() { Remove(); }

std::optional<LeftBehind> PrivateFolder::Remove()
{
    if (path_.empty())
        return std::nullopt;
    std::optional<LeftBehind> left;
    RemoveTree(path_, left);
    if (!left)
        path_.clear();
    return left;
}

// On Windows the folder is given by its whole name (a handle cannot be named in a path the
// downloader resolves); a folder with '$', which the downloader would read as the environment's, is
// reached through a junction inside the private folder where it can be one (see FolderLinks.h). What
// was made for a junction that then failed is removed again.
DownloadFolder::DownloadFolder(const wxString& folder, const PrivateFolder& privateFolder)
    : folder_(WholePath(folder)), templateFolder_(folder_)
{
    if (folder_.empty()) {
        error_ = ERROR_INVALID_NAME;
        return;
    }
    if (!folder_.Contains(wxT("$")))
        return;
    templateFolder_ = JoinPath(privateFolder.Path(), wxT("folder"));
    std::vector<wxString> made;
    error_ = static_cast<int>(MakeFolders(folder_, made));
    if (error_ == 0)
        error_ = static_cast<int>(MakeFolderLink(templateFolder_, folder_));
    if (error_ != 0)
        RemoveMadeFolders(made);
}

DownloadFolder::~DownloadFolder() = default;

FolderChangers DownloadFolder::Changers() const { return ChangersOf(folder_); }

bool DownloadFolder::IsOneOf(const std::vector<wxString>& folders) const
{
    for (const wxString& folder : folders)
        if (SameFolder(folder_, folder))
            return true;
    return false;
}

wxString DownloadFolder::Name() const
{
    wxString name = folder_;
    while (name.length() > 3 && IsSlash(name.Last()))
        name.RemoveLast();
    const std::size_t separator = name.find_last_of(wxT("\\/"));
    return separator == wxString::npos ? name : name.Mid(separator + 1);
}

wxString DownloadFolder::Path() const { return folder_; }

wxString DownloadFolder::Identity(const wxString& name) const
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(ExtendedLengthPath(JoinPath(folder_, name)).wc_str(), GetFileExInfoStandard, &data))
        return wxString();
    return wxString::Format(wxT("%lu:%lu:%lu:%lu:%lu:%lu"), data.nFileSizeHigh, data.nFileSizeLow,
                            data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime,
                            data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
}

// Without MOVEFILE_REPLACE_EXISTING nothing at `to` is replaced.
int DownloadFolder::Rename(const wxString& from, const wxString& to) const
{
    if (MoveFileExW(ExtendedLengthPath(JoinPath(folder_, from)).wc_str(),
                    ExtendedLengthPath(JoinPath(folder_, to)).wc_str(), 0))
        return 0;
    return static_cast<int>(GetLastError());
}

}  // namespace platform
