// How the Windows platform files read, join and complete paths: drive letters, UNC shares, both
// slashes, and the folders the system knows (this program's, Windows', a variable's).
#pragma once

#include <wx/string.h>

#include <windows.h>

namespace platform::native {

bool IsSlash(wxChar c);
bool HasDrive(const wxString& path);
// "C:\..." or a UNC path "\\server\share\...": nothing to resolve.
bool IsFullyQualified(const wxString& path);
wxString JoinPath(const wxString& folder, const wxString& name);

wxString FolderOfThisProgram();
wxString WindowsFolder();
// The variable's value, or an empty string when it is not set.
wxString EnvironmentVariable(const wchar_t* name);

// The path made whole as the system does it, "." and ".." folded; empty when it cannot be.
wxString FullPathName(const wxString& path);
// The folder the user meant, whole, as Windows itself would make and open it: "%NAME%" of variables
// that exist expanded, a relative folder (also "C:Videos" and "\Videos") taken from this program's
// working folder, '/' made '\', "." and ".." folded, and the dots and blanks that end a name dropped.
wxString WholePath(const wxString& typed);

// The whole path in the form that the system takes past MAX_PATH ("\\?\C:\...", "\\?\UNC\server\..."),
// for this program's own file operations: without it, Windows refuses a folder longer than 248
// characters unless long paths are enabled for the whole machine.
wxString ExtendedLengthPath(const wxString& whole);

// 0 when the path names an existing folder, otherwise why not.
DWORD FolderError(const wxString& path);

}  // namespace platform::native
