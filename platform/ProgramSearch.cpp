#include "platform/ProgramSearch.h"

#include <algorithm>

namespace platform {

namespace {

const wxChar DownloaderName[] = wxT("youtube-dl");
const wxChar DownloaderSuccessorName[] = wxT("yt-dlp");

}  // namespace

std::vector<wxString> AbsoluteSearchFolders(const wxString& searchPath, wxChar listSeparator,
                                            const std::function<bool(const wxString&)>& isAbsolute)
{
    std::vector<wxString> folders;
    std::size_t start = 0;
    // An entry ends at a separator or at the end of the text, and `end + 1` then passes the
    // length, which ends the loop. With ':' as separator, "/a::b" gives "/a", an empty entry and
    // "b"; if only a leading slash counts as absolute, "/a" alone is kept.
    while (start <= searchPath.length()) {
        std::size_t end = searchPath.find(listSeparator, start);
        if (end == wxString::npos)
            end = searchPath.length();
        const wxString entry = searchPath.substr(start, end - start);
        if (!entry.empty() && isAbsolute(entry))
            folders.push_back(entry);
        start = end + 1;
    }
    return folders;
}

ProgramSearchResult SearchFolders(const std::vector<wxString>& folders, const wxString& name,
                                  const wxString& programSuffix, wxChar separator,
                                  const std::function<Candidate(const wxString&)>& probe)
{
    ProgramSearchResult result;
    result.name = name;
    const wxString file = name + programSuffix;
    for (const wxString& folder : folders) {
        // A root folder already ends with the separator: "/" gives "/name", not "//name".
        const wxString candidate = folder.EndsWith(wxString(separator)) ? folder + file : folder + separator + file;
        switch (probe(candidate)) {
        case Candidate::Runnable:
            result.path = candidate;
            return result;
        case Candidate::NotRunnable:
            // The search goes on, as a later folder may hold a runnable match; the flag stays set
            // even then.
            result.sawNotRunnable = true;
            break;
        case Candidate::Missing:
            break;
        }
    }
    return result;
}

wxString SuccessorProgramName(const wxString& programSuffix) { return DownloaderSuccessorName + programSuffix; }

namespace {

// Folders as the system names them: without a trailing separator, and on Windows (whose separator
// is a backslash) in any case.
bool SameFolderName(wxString one, wxString other, wxChar separator)
{
    while (one.length() > 1 && one.EndsWith(wxString(separator)))
        one.RemoveLast();
    while (other.length() > 1 && other.EndsWith(wxString(separator)))
        other.RemoveLast();
    return separator == wxT('\\') ? one.IsSameAs(other, false) : one == other;
}

}  // namespace

ProgramSearchResult SearchForDownloader(const wxString& ownFolder, const std::vector<wxString>& searchFolders,
                                        const wxString& programSuffix, wxChar separator,
                                        const std::function<Candidate(const wxString&)>& probe)
{
    // The program's own folder comes first only where it is a folder of its own: one on the search
    // path (the package's /usr/bin) keeps its place there, so that the yt-dlp the user put earlier
    // on PATH (pipx's in ~/.local/bin) wins over the system's beside this program.
    std::vector<wxString> folders;
    const bool ownFolderOnPath = std::any_of(searchFolders.begin(), searchFolders.end(), [&](const wxString& folder) {
        return SameFolderName(folder, ownFolder, separator);
    });
    if (!ownFolder.empty() && !ownFolderOnPath)
        folders.push_back(ownFolder);
    folders.insert(folders.end(), searchFolders.begin(), searchFolders.end());

    ProgramSearchResult successor = SearchFolders(folders, DownloaderSuccessorName, programSuffix, separator, probe);
    if (!successor.path.empty())
        return successor;
    ProgramSearchResult old = SearchFolders(folders, DownloaderName, programSuffix, separator, probe);
    old.sawNotRunnable = old.sawNotRunnable || successor.sawNotRunnable;
    return old;
}

}  // namespace platform
