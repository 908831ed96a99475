// Where the downloader came from on Windows: winget's folder for the user's packages, or a folder of
// the user's own.
#include "platform/Platform.h"
#include "platform/windows/Paths.h"
#include "platform/windows/ProgramLookup.h"

#include <windows.h>

namespace platform {

using namespace native;

namespace {

bool IsFolder(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

DownloaderInstall HowDownloaderWasInstalled(const Downloader& downloader)
{
    DownloaderInstall install;
    install.program = downloader.path;
    install.home = EnvironmentVariable(L"USERPROFILE");
    // winget installs a portable package for the user into Packages and links it from Links.
    if (const wxString local = EnvironmentVariable(L"LOCALAPPDATA"); !local.empty())
        install.wingetFolder = JoinPath(local, wxT("Microsoft\\WinGet"));
    const wxString folder = downloader.path.BeforeLast(wxT('\\'));
    // pip's yt-dlp.exe only starts the package installed beside Python; it cannot update itself.
    install.standalone = !IsFolder(JoinPath(folder, wxT("..\\Lib\\site-packages\\yt_dlp")));
    install.folderWritable = CanAddFilesTo(folder);
    return install;
}

}  // namespace platform
