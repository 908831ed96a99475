// Where the downloader is looked for, the same on every system: next to this program first, then in
// each absolute folder of the search path, under its own name before its successor's. The working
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

// The downloader's own name, with the system's suffix for programs, as the user would type it.
wxString DownloaderProgramName(const wxString& programSuffix);
// The same for the maintained successor, yt-dlp, which is what a user who has neither should get.
wxString SuccessorProgramName(const wxString& programSuffix);

// The downloader by its own name, then by its successor's (Debian ships youtube-dl as an empty
// package that installs only yt-dlp, which takes the same arguments), in `ownFolder` and then
// `searchFolders`.
ProgramSearchResult SearchForDownloader(const wxString& ownFolder, const std::vector<wxString>& searchFolders,
                                        const wxString& programSuffix, wxChar separator,
                                        const std::function<Candidate(const wxString&)>& probe);

// The successor by its name in `ownFolder` and then `searchFolders`, and the downloader by its own
// name only where no successor is found anywhere: where both are single files a user drops into
// folders (Windows), an old youtube-dl left in one folder must not win over the yt-dlp in another.
ProgramSearchResult SearchForSuccessorFirst(const wxString& ownFolder, const std::vector<wxString>& searchFolders,
                                            const wxString& programSuffix, wxChar separator,
                                            const std::function<Candidate(const wxString&)>& probe);

}  // namespace platform
