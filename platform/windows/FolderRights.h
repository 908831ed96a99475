// Windows only: who besides the user may change what is in a folder, read from the folder's owner
// and its access list.
#pragma once

#include "platform/Platform.h"

#include <wx/string.h>

namespace platform::native {

// Another user may change the folder's entries when its owner is not the user, SYSTEM, the
// Administrators or TrustedInstaller (an owner may always change the list), or when the list lets
// anyone else add, remove or rename entries or change the list itself; a folder without a list
// lets everybody. Entries that only pass rights on to what is made inside count for nothing here,
// and entries that deny are not weighed: a folder they would make safe is still refused. Windows
// follows a link whoever made it: nothing protects the user there. A folder the downloader is yet to
// make is judged by the nearest folder above it that exists, by what that folder lets others do in
// it and what it passes on to folders made inside. A folder whose list cannot be read counts as one
// others may change.
FolderChangers ChangersOf(const wxString& wholeFolder);

}  // namespace platform::native
