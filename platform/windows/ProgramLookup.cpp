// Finding the downloader on Windows, by hand: beside this program, then in the fully qualified
// folders of PATH, never in the working folder, which CreateProcess would search for a bare name.
#include "platform/Platform.h"
#include "platform/windows/Paths.h"
#include "platform/windows/ProgramLookup.h"

#include <windows.h>

namespace platform {

const wxChar ProgramSuffix[] = wxT(".exe");

// PATH entries may be quoted to hold a ';'-free folder with blanks; the quotes are not part of it.
std::vector<wxString> SearchPathFolders()
{
    std::vector<wxString> folders;
    for (wxString folder : AbsoluteSearchFolders(EnvironmentVariable(L"PATH"), wxT(';'), [](const wxString& entry) {
             wxString unquoted = entry;
             unquoted.Replace(wxT("\""), wxEmptyString);
             return IsFullyQualified(unquoted);
         })) {
        folder.Replace(wxT("\""), wxEmptyString);
        folders.push_back(folder);
    }
    return folders;
}

// Any file will do: Windows has no execute permission to check, and CreateProcess reports a file
// that is not a program.
Candidate Probe(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Candidate::Missing;
    return Candidate::Runnable;
}

wxString MissingDownloaderAdvice()
{
    return wxString::Format(
        wxT("Brindlewood runs yt-dlp, which it looks for as yt-dlp.exe in its own folder, %s, and on PATH. "
            "To get it, run \"winget install yt-dlp.yt-dlp\" in a terminal and start Brindlewood again; or "
            "download yt-dlp.exe from https://github.com/yt-dlp/yt-dlp/releases into that folder and "
            "click Download again."),
        FolderOfThisProgram());
}

// Writing to a pipe, the downloader would use the ANSI code page, which holds few of the characters
// a title or a reason may have.
std::vector<wxString> DownloaderOutputOptions() { return {wxT("--encoding"), wxT("utf-8")}; }

bool FindDownloader(Downloader& downloader, LaunchFailure& failure)
{
    // What the user put beside this program (or its installer did) wins over anything on PATH.
    ProgramSearchResult found = SearchForDownloader(FolderOfThisProgram(), {}, ProgramSuffix, PathSeparator, Probe);
    if (found.path.empty())
        found = SearchForDownloader(wxString(), SearchPathFolders(), ProgramSuffix, PathSeparator, Probe);
    if (found.path.empty()) {
        failure = {DownloaderProgramName(ProgramSuffix), ERROR_FILE_NOT_FOUND};
        return false;
    }
    downloader = {found.path, found.name};
    return true;
}

}  // namespace platform
