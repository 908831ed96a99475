// Finding the downloader on Windows, by hand: beside this program, then in the fully qualified
// folders of PATH, never in the working folder, which CreateProcess would search for a bare name.
#include "platform/Platform.h"
#include "platform/windows/Paths.h"
#include "platform/windows/ProgramLookup.h"

#include <wx/translation.h>

#include <windows.h>

namespace platform {

namespace native {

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

// Tried, not inferred from the access list, which cannot tell what a standard user's token may do
// there.
bool CanAddFilesTo(const wxString& folder)
{
    const wxString probe = JoinPath(folder, wxString::Format(wxT("brindlewood-%lu.tmp"), GetCurrentProcessId()));
    const HANDLE file = CreateFileW(ExtendedLengthPath(probe).wc_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

}  // namespace native

using namespace native;

// A copy installed for all users sits in Program Files, where a standard user can put no file (and
// "yt-dlp -U" could not update one): winget installs yt-dlp for this user alone, onto PATH.
wxString MissingDownloaderAdvice()
{
    const wxString ownFolder = FolderOfThisProgram();
    if (!CanAddFilesTo(ownFolder))
        return wxString::Format(
            // TRANSLATORS: advice on Windows when no downloader was found and the user may not add
            // files to the program's folder; %s is that folder. Keep the winget command as it is.
            _("Brindlewood looks for yt-dlp as yt-dlp.exe in its own folder, %s, and on PATH, and runs it. "
              "To get it, run \"winget install yt-dlp.yt-dlp\" in a terminal, which needs no administrator, "
              "and start Brindlewood again; or ask an administrator to put yt-dlp.exe into that folder."),
            ownFolder);
    return wxString::Format(
        // TRANSLATORS: advice on Windows when no downloader was found; %s is the program's folder.
        // Keep the winget command and the address as they are.
        _("Brindlewood looks for yt-dlp as yt-dlp.exe in its own folder, %s, and on PATH, and runs it. "
          "To get it, run \"winget install yt-dlp.yt-dlp\" in a terminal and start Brindlewood again; or "
          "download yt-dlp.exe from https://github.com/yt-dlp/yt-dlp/releases into that folder and "
          "click Download again."),
        ownFolder);
}

// The downloader finds ffmpeg.exe on PATH and in its own folder. A package winget installs for the
// user alone needs no administrator, but reaches PATH only for programs started afterwards.
wxString MissingFfmpegAdvice()
{
    // TRANSLATORS: advice on Windows when the video and its sound came as two files. Keep the winget
    // command and the file names as they are.
    return _("To get them as one file, run \"winget install Gyan.FFmpeg\" in a terminal, start Brindlewood "
             "again and download once more; or put ffmpeg.exe into the folder that holds yt-dlp.exe.");
}

// yt-dlp enables deno unless told otherwise, and finds it on PATH.
wxString MissingJavaScriptRuntimeAdvice(const wxString&)
{
    // TRANSLATORS: advice on Windows when yt-dlp found no JavaScript runtime; deno is the name of one.
    // Keep the winget command as it is.
    return _("yt-dlp found no JavaScript runtime, which it needs for some sites' videos. Run \"winget install "
             "DenoLand.Deno\" in a terminal, start Brindlewood again and download once more.");
}

bool FindDownloader(Downloader& downloader, LaunchFailure& failure)
{
    // Of each name, what the user put beside this program (or its installer did) wins over anything
    // on PATH.
    const ProgramSearchResult found = SearchForDownloader(FolderOfThisProgram(), SearchPathFolders(), ProgramSuffix,
                                                          PathSeparator, Probe);
    if (found.path.empty()) {
        failure = {SuccessorProgramName(ProgramSuffix), ERROR_FILE_NOT_FOUND};
        return false;
    }
    downloader = {found.path, found.name, DialectOf(found.name)};
    // Writing to a pipe, it would use the ANSI code page, which holds few of the characters a title
    // or a reason may have.
    downloader.dialect.utf8OutputOptions = {wxT("--encoding"), wxT("utf-8")};
    return true;
}

}  // namespace platform
