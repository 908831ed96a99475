#include "platform/ProgramSearch.h"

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
        const wxString candidate = folder.EndsWith(wxString(separator)) ? folder + file : folder + separator + file;
        switch (probe(candidate)) {
        case Candidate::Runnable:
            result.path = candidate;
            return result;
        case Candidate::NotRunnable:
            result.sawNotRunnable = true;
            break;
        case Candidate::Missing:
            break;
        }
    }
    return result;
}

wxString SuccessorProgramName(const wxString& programSuffix) { return DownloaderSuccessorName + programSuffix; }

ProgramSearchResult SearchForDownloader(const wxString& ownFolder, const std::vector<wxString>& searchFolders,
                                        const wxString& programSuffix, wxChar separator,
                                        const std::function<Candidate(const wxString&)>& probe)
{
    std::vector<wxString> folders;
    if (!ownFolder.empty())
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
