// The private folder on Windows: made in a temporary folder whose path the downloader reads as it
// is, and removed with everything in it (links removed, never followed).
#include "platform/Platform.h"
#include "platform/windows/Paths.h"
#include "platform/windows/PrivateAccess.h"

#include <windows.h>

#include <optional>
#include <random>

namespace platform {

namespace {

using namespace native;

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

// Windows keeps nothing of the folder but its path.
struct PrivateFolder::State {};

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

}  // namespace platform
