// Where the downloader is looked for, the same on every system: next to this program first (unless
// that folder is on the search path, where it keeps its place), then in each absolute folder of the
// search path, yt-dlp in all of them before youtube-dl in any. The working
// folder is never searched: it may be the download folder, and no program should be picked up there.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

namespace platform {

// What a system reports about one candidate path.
enum class Candidate { Missing, Runnable, NotRunnable };

struct ProgramSearchResult {
    wxString path;                // empty when nothing runnable was found
    wxString name;                // the name it was found by, without the system's suffix
    bool sawNotRunnable = false;  // a match was there but could not be run
};

// The absolute entries of a search-path list, in order; empty and relative entries (which would
// mean the working folder) are dropped.
std::vector<wxString> AbsoluteSearchFolders(const wxString& searchPath, wxChar listSeparator,
                                            const std::function<bool(const wxString&)>& isAbsolute);

// The first runnable `name` + `programSuffix` in `folders`, joined with `separator`.
ProgramSearchResult SearchFolders(const std::vector<wxString>& folders, const wxString& name,
                                  const wxString& programSuffix, wxChar separator,
                                  const std::function<Candidate(const wxString&)>& probe);

// The maintained downloader's name, yt-dlp, with the system's suffix for programs, as the user would
// type it: what a user who has no downloader should get, and what the failure names.
wxString SuccessorProgramName(const wxString& programSuffix);

// yt-dlp by its name in `ownFolder` and then `searchFolders`, and youtube-dl only where no yt-dlp is
// found anywhere: youtube-dl has had no release for years, so an old one left in an earlier folder
// (beside this program, in ~/.local/bin) must not win over the yt-dlp in a later one. Both take the
// same arguments for a download, and Debian's youtube-dl package installs only yt-dlp.
ProgramSearchResult SearchForDownloader(const wxString& ownFolder, const std::vector<wxString>& searchFolders,
                                        const wxString& programSuffix, wxChar separator,
                                        const std::function<Candidate(const wxString&)>& probe);

}  // namespace platform
