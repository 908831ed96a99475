// Finding programs on Windows: by hand, never in the working folder (which CreateProcess would search
// for a bare name), and what a user who has no downloader is told.
#pragma once

#include "platform/ProgramSearch.h"

#include <wx/string.h>

#include <vector>

namespace platform::native {

extern const wxChar ProgramSuffix[];

// The fully qualified folders of PATH, without the quotes an entry may carry.
std::vector<wxString> SearchPathFolders();

// Any existing file is runnable: Windows has no execute permission to check.
Candidate Probe(const wxString& path);

// True when this user may add a file to the folder, as advice to put one there would ask.
bool CanAddFilesTo(const wxString& folder);

}  // namespace platform::native
