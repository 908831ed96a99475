// Paths on Windows: how a folder the user typed is made whole, compared and recognised, and where the
// downloader's settings live. Names are compared as the file system does, without regard to case.
#include "platform/AnswerWithin.h"
#include "platform/Platform.h"
#include "platform/windows/Handle.h"
#include "platform/windows/Paths.h"

#include <wx/crt.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

const wxChar PathSeparator = wxT('\\');

namespace native {

bool IsSlash(wxChar c) { return c == wxT('\\') || c == wxT('/'); }

bool HasDrive(const wxString& path) { return path.length() >= 2 && path[1] == wxT(':') && wxIsalpha(path[0]); }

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
    // The system's own, not the private one a terminal server may give a program that is not aware of it.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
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

// Only what is fully qualified and not yet in that form: the prefix turns off the system's parsing
// ('/' and "..") that a path made whole no longer needs.
wxString ExtendedLengthPath(const wxString& whole)
{
    if (whole.StartsWith(wxT("\\\\?\\")) || whole.StartsWith(wxT("\\\\.\\")) || !IsFullyQualified(whole))
        return whole;
    if (HasDrive(whole))
        return wxT("\\\\?\\") + whole;
    return wxT("\\\\?\\UNC\\") + whole.Mid(2);
}

DWORD FolderError(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(path).wc_str());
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

namespace {

// "%NAME%" replaced by the variable's value where NAME is set, as Explorer's address bar does; the
// rest, an unknown name's among it, kept literally. One pass: a value is never expanded again.
wxString WithVariablesExpanded(const wxString& path)
{
    if (!path.Contains(wxT("%")))
        return path;
    const DWORD size = ExpandEnvironmentStringsW(path.wc_str(), nullptr, 0);
    std::wstring expanded(size, L'\0');
    const DWORD length = ExpandEnvironmentStringsW(path.wc_str(), expanded.data(), size);
    return length > 0 && length <= size ? wxString(expanded.c_str()) : path;
}

// Where the root ends: after "C:\" or after "\\server\share\"; names after it are the path's own.
std::size_t RootLength(const wxString& full)
{
    if (HasDrive(full))
        return full.length() >= 3 ? 3 : full.length();
    std::size_t end = 2;
    for (int separators = 0; separators < 2 && end < full.length(); ++separators) {
        end = full.find(wxT('\\'), end);
        end = end == wxString::npos ? full.length() : end + 1;
    }
    return end;
}

// Windows drops the dots and blanks that end a name when it makes the last folder of a path, and
// the downloader would put '#' in their place in every name: each name loses them here, and a name
// made of nothing else goes. A separator at the end stays.
wxString WithoutTrailingDotsAndBlanks(const wxString& full)
{
    const std::size_t root = RootLength(full);
    wxString whole = full.Left(root);
    std::size_t start = root;
    while (start < full.length()) {
        std::size_t end = full.find(wxT('\\'), start);
        const bool last = end == wxString::npos;
        if (last)
            end = full.length();
        wxString name = full.Mid(start, end - start);
        while (!name.empty() && (name.Last() == wxT('.') || name.Last() == wxT(' ')))
            name.RemoveLast();
        if (!name.empty())
            whole += name + (last ? wxString() : wxString(PathSeparator));
        start = end + 1;
    }
    return whole;
}

}  // namespace

// "\\?\..." is taken as it is: the system passes it on unparsed, and so does this program.
wxString WholePath(const wxString& typed)
{
    const wxString path = WithVariablesExpanded(typed);
    if (path.StartsWith(wxT("\\\\?\\")))
        return path;
    const wxString full = FullPathName(path);
    if (full.empty())
        return IsFullyQualified(path) ? path : JoinPath(wxGetCwd(), path);
    return WithoutTrailingDotsAndBlanks(full);
}

}  // namespace native

using namespace native;

wxString HomeFolder() { return wxGetHomeDir(); }

wxString WholeFolder(const wxString& folder) { return WholePath(folder); }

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
    const wxString absolute = WholePath(folder);
    wxString existing = FullPathName(absolute);
    if (existing.empty())
        existing = absolute;
    // A drive's root keeps its separator: "C:" alone would be the drive's current folder.
    const std::size_t rootLength = HasDrive(existing) ? 3 : 2;
    wxString rest;
    for (;;) {
        while (existing.length() > rootLength && IsSlash(existing.Last()))
            existing.RemoveLast();
        Handle handle(CreateFileW(ExtendedLengthPath(existing).wc_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (handle.IsOpen()) {
            const DWORD finalSize = GetFinalPathNameByHandleW(handle.Get(), nullptr, 0, VOLUME_NAME_DOS);
            std::wstring finalPath(finalSize, L'\0');
            const DWORD finalLength = GetFinalPathNameByHandleW(handle.Get(), finalPath.data(), finalSize,
                                                                VOLUME_NAME_DOS);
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

// How long a folder's name may take to resolve. Opening a folder on a network share that does not
// answer waits for the system's own time-out (SMB's is tens of seconds), and a download compares its
// folder with several settings folders.
constexpr auto ResolveTimeout = std::chrono::seconds(5);
// A folder that took too long is not tried again for this long: the next comparisons, and the next
// click, get their answer at once.
constexpr auto UnreachableFor = std::chrono::minutes(1);

std::mutex unreachableMutex;
std::map<std::wstring, std::chrono::steady_clock::time_point> unreachableSince;

// The resolved path, or nothing when the system did not answer in time.
std::optional<wxString> ResolvedPathInTime(const wxString& folder)
{
    const std::wstring key = folder.ToStdWstring();
    const auto now = std::chrono::steady_clock::now();
    {
        const std::lock_guard<std::mutex> lock(unreachableMutex);
        const auto known = unreachableSince.find(key);
        if (known != unreachableSince.end() && now - known->second < UnreachableFor)
            return std::nullopt;
    }
    const std::optional<std::wstring> path = AnswerWithin<std::wstring>(ResolveTimeout, [key] {
        return ResolvedPath(wxString(key)).ToStdWstring();
    });
    if (path)
        return wxString(*path);
    const std::lock_guard<std::mutex> remember(unreachableMutex);
    unreachableSince[key] = now;
    return std::nullopt;
}

}  // namespace

// Names are compared as the file system does, without regard to case. A folder the system cannot
// resolve in time is no settings folder the downloader could read either, while it stays so.
bool SameFolder(const wxString& first, const wxString& second)
{
    const std::optional<wxString> firstPath = ResolvedPathInTime(first);
    const std::optional<wxString> secondPath = firstPath ? ResolvedPathInTime(second) : std::nullopt;
    return firstPath && secondPath && firstPath->CmpNoCase(*secondPath) == 0;
}

bool IsFile(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace platform
