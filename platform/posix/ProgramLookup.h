// Programs are looked up by hand on the search path, never in the working folder.
#pragma once

#include "platform/ProgramSearch.h"

#include <wx/string.h>

#include <vector>

namespace platform::native {

// The absolute folders of $PATH, in order.
std::vector<wxString> SearchPathFolders();

// Like the shell's search: the first executable regular file wins.
Candidate Probe(const wxString& path);

// A match that is not executable turns "not found" into "permission denied".
int NotFoundError(const ProgramSearchResult& found);

}  // namespace platform::native
