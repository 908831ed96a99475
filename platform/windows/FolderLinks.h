// Windows only: how the downloader's private folder reaches a folder whose path it cannot be given
// as it is. A directory junction needs no privilege; a symbolic link does (outside developer mode),
// but it is the only link that reaches a network share. Whatever was made is checked before use.
#pragma once

#include <wx/string.h>

#include <windows.h>

namespace platform::native {

// Makes `link`, a new link to the existing folder `target`, made whole first: a junction for a
// folder on a local drive, a symbolic link for a share. Returns 0 once the link is there and leads
// to `target`; otherwise the system's error, and ERROR_CANT_RESOLVE_FILENAME for a link that was
// made but does not lead there (nothing is left behind then).
DWORD MakeFolderLink(const wxString& link, const wxString& target);

// For tests: makes MakeFolderLink use a symbolic link for every folder, the route a junction spares.
void UseSymbolicLinksOnly(bool symbolicOnly);

}  // namespace platform::native
