// How the Windows platform files read, join and complete paths: drive letters, UNC shares, both
// slashes, and the folders the system knows (this program's, Windows', a variable's).
#pragma once

#include <wx/string.h>

#include <windows.h>

namespace platform {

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
// A relative folder is taken from this program's working folder, as the user typed it.
wxString AbsoluteFolder(const wxString& folder);

// 0 when the path names an existing folder, otherwise why not.
DWORD FolderError(const wxString& path);

}  // namespace platform
