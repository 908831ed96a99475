#include "ui/CodeFolders.h"

#include "platform/Platform.h"
#include "ui/Characters.h"

std::vector<wxString> DownloaderPluginFolders(const std::vector<wxString>& configurationFolders, const wxString& home,
                                              const wxString& downloaderFolder)
{
    const wxString separator(platform::PathSeparator);
    std::vector<wxString> folders;
    for (const wxString& folder : configurationFolders)
        folders.insert(folders.end(), {folder + separator + wxT("yt-dlp") + separator + wxT("plugins"),
                                       folder + separator + wxT("yt-dlp-plugins")});
    if (!home.empty())
        folders.insert(folders.end(), {home + separator + wxT(".yt-dlp") + separator + wxT("plugins"),
                                       home + separator + wxT("yt-dlp-plugins")});
    if (!downloaderFolder.empty())
        folders.push_back(downloaderFolder + separator + wxT("yt-dlp-plugins"));
    return folders;
}

bool PassesThroughACodeFolder(const wxString& path)
{
    static const wxChar* const codeFolderNames[] = {wxT("site-packages"), wxT("dist-packages"), wxT("yt_dlp_plugins"),
                                                    wxT("ytdlp_plugins")};
    wxString rest = path;
    while (!rest.empty()) {
        const std::size_t separator = FirstSeparator(rest);
        const wxString name = rest.Left(separator);
        for (const wxChar* codeFolderName : codeFolderNames)
            if (name.CmpNoCase(codeFolderName) == 0)
                return true;
        rest = separator == wxString::npos ? wxString() : rest.Mid(separator + 1);
    }
    return false;
}
