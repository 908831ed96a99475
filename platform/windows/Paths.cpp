// Paths on Windows: how a folder the user typed is made whole, compared and recognised, and where the
// downloader's settings live. Names are compared as the file system does, without regard to case.
#include "platform/Platform.h"
#include "platform/windows/Handle.h"
#include "platform/windows/Paths.h"

#include <wx/crt.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <string>

namespace platform {

const wxChar PathSeparator = wxT('\\');

bool IsSlash(wxChar c) { return c == wxT('\\') || c == wxT('/'); }

bool HasDrive(const wxString& path)
{
    return path.length() >= 2 && path[1] == wxT(':') && wxIsalpha(path[0]);
}

// "C:\..." or a UNC path "\\server\share\...": nothing to resolve.
bool IsFullyQualified(const wxString& path)
{
    return (HasDrive(path) && path.length() >= 3 && IsSlash(path[2]))
           || (path.length() >= 2 && IsSlash(path[0]) && IsSlash(path[1]));
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    return !folder.empty() && IsSlash(folder.Last()) ? folder + name : folder + PathSeparator + name;
}

wxString FolderOfThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return wxString(path.substr(0, path.find_last_of(L"\\/")));
}

wxString WindowsFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? wxString(folder, length) : wxString();
}

wxString EnvironmentVariable(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return wxString(value);
}

// 0 when the path names an existing folder, otherwise why not.
DWORD FolderError(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ERROR_DIRECTORY;
}

// The path made whole as the system does it, "." and ".." folded; empty when it cannot be.
wxString FullPathName(const wxString& path)
{
    const DWORD size = GetFullPathNameW(path.wc_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.wc_str(), size, full.data(), nullptr);
    return length > 0 && length < size ? wxString(full.c_str(), length) : wxString();
}

// A relative folder is taken from this program's working folder, as the user typed it.
wxString AbsoluteFolder(const wxString& folder)
{
    if (IsFullyQualified(folder))
        return folder;
    // "C:Videos" and "\Videos" depend on a drive's current folder: the system knows it.
    if (HasDrive(folder) || (!folder.empty() && IsSlash(folder[0])))
        if (const wxString full = FullPathName(folder); !full.empty())
            return full;
    return JoinPath(wxGetCwd(), folder);
}

wxString HomeFolder() { return wxGetHomeDir(); }

wxString WholeFolder(const wxString& folder) { return AbsoluteFolder(folder); }

// Explorer's "Copy as path" puts double quotes around a path, and Windows allows none in a name.
wxString WithoutSurroundingQuotes(const wxString& folder)
{
    if (folder.length() >= 2 && folder.StartsWith(wxT("\"")) && folder.EndsWith(wxT("\"")))
        return folder.Mid(1, folder.length() - 2);
    return folder;
}

// As yt-dlp reads them on Windows: %XDG_CONFIG_HOME% (else the profile's .config), then %APPDATA%.
std::vector<wxString> UserConfigurationFolders()
{
    std::vector<wxString> folders;
    const wxString configHome = EnvironmentVariable(L"XDG_CONFIG_HOME");
    const wxString profile = EnvironmentVariable(L"USERPROFILE");
    if (IsFullyQualified(configHome))
        folders.push_back(configHome);
    else if (!profile.empty())
        folders.push_back(JoinPath(profile, wxT(".config")));
    const wxString appData = EnvironmentVariable(L"APPDATA");
    if (!appData.empty())
        folders.push_back(appData);
    return folders;
}

// The downloader also reads "/etc", which Windows takes as a folder at the root of the working
// folder's drive, and any user may make "C:\etc": what another user plants there must never count.
// On Windows the downloader is given the user's own settings only.
std::vector<wxString> SystemConfigurationFolders() { return {}; }

namespace {

// The path as the system names it: "." and ".." folded, links and junctions followed as far as
// folders exist, the rest joined on. "\\?\C:\..." where a folder exists, so that both sides of a
// comparison take the same form.
wxString ResolvedPath(const wxString& folder)
{
    const wxString absolute = AbsoluteFolder(folder);
    wxString existing = FullPathName(absolute);
    if (existing.empty())
        existing = absolute;
    // A drive's root keeps its separator: "C:" alone would be the drive's current folder.
    const std::size_t rootLength = HasDrive(existing) ? 3 : 2;
    wxString rest;
    for (;;) {
        while (existing.length() > rootLength && IsSlash(existing.Last()))
            existing.RemoveLast();
        Handle handle(CreateFileW(existing.wc_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (handle.IsOpen()) {
            const DWORD finalSize = GetFinalPathNameByHandleW(handle.Get(), nullptr, 0, VOLUME_NAME_DOS);
            std::wstring finalPath(finalSize, L'\0');
            const DWORD finalLength =
                GetFinalPathNameByHandleW(handle.Get(), finalPath.data(), finalSize, VOLUME_NAME_DOS);
            if (finalLength > 0 && finalLength < finalSize)
                return rest.empty() ? wxString(finalPath.c_str(), finalLength)
                                    : JoinPath(wxString(finalPath.c_str(), finalLength), rest);
        }
        const std::size_t separator = existing.find_last_of(wxT("\\/"));
        if (separator == wxString::npos || existing.length() <= rootLength)
            return rest.empty() ? existing : JoinPath(existing, rest);
        const wxString name = existing.Mid(separator + 1);
        rest = rest.empty() ? name : name + PathSeparator + rest;
        existing.Truncate(separator < rootLength ? rootLength : separator);
    }
}

}  // namespace

// Names are compared as the file system does, without regard to case.
bool SameFolder(const wxString& first, const wxString& second)
{
    return ResolvedPath(first).CmpNoCase(ResolvedPath(second)) == 0;
}

bool IsFile(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace platform
