// Where the downloader came from on Windows: winget's folder for the user's packages, or a folder of
// the user's own.
#include "platform/Platform.h"
#include "platform/windows/Paths.h"
#include "platform/windows/ProgramLookup.h"

namespace platform {

using namespace native;

DownloaderInstall HowDownloaderWasInstalled(const Downloader& downloader)
{
    DownloaderInstall install;
    install.program = downloader.path;
    // winget installs a portable package for the user into Packages and links it from Links.
    if (const wxString local = EnvironmentVariable(L"LOCALAPPDATA"); !local.empty())
        install.wingetFolder = JoinPath(local, wxT("Microsoft\\WinGet"));
    const wxString folder = downloader.path.BeforeLast(wxT('\\'));
    // pip's yt-dlp.exe, in Python's Scripts folder, only starts the package installed beside Python;
    // it cannot update itself.
    install.standalone = FolderError(JoinPath(folder.BeforeLast(wxT('\\')), wxT("Lib\\site-packages\\yt_dlp"))) != 0;
    install.folderWritable = CanAddFilesTo(folder);
    return install;
}

}  // namespace platform
