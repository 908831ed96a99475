#include "ui/SettingsFiles.h"

#include "ui/Characters.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// The folder's last name as the user gave it.
wxString GivenName(const wxString& folder)
{
    wxString name = folder;
    while (name.length() > 1 && EndsInSeparator(name))
        name.RemoveLast();
    const std::size_t separator = LastSeparator(name);
    return separator == wxString::npos ? name : name.Mid(separator + 1);
}

}  // namespace

std::vector<wxString> DownloaderSettingsFolders(const std::vector<wxString>& configurationFolders)
{
    std::vector<wxString> folders;
    for (const wxString& folder : configurationFolders)
        folders.insert(folders.end(), {folder, folder + platform::PathSeparator + wxT("yt-dlp"),
                                       folder + platform::PathSeparator + wxT("youtube-dl")});
    return folders;
}

std::vector<wxString> NamesReadAsSettings(const std::vector<wxString>& folderNames)
{
    std::vector<wxString> names{wxT("yt-dlp.conf"), wxT("yt-dlp.conf.txt")};
    for (const wxString& folderName : folderNames) {
        if (folderName == wxT("yt-dlp") || folderName == wxT(".yt-dlp")) {
            names.insert(names.end(), {wxT("config"), wxT("config.txt")});
            break;
        }
    }
    return names;
}

wxString NameNotReadAsSettings(const wxString& name, int attempt)
{
    const std::size_t dot = name.rfind(wxT('.'));
    const bool hasExtension = dot != wxString::npos && dot != 0;
    const wxString stem = hasExtension ? name.Left(dot) : name;
    const wxString extension = hasExtension ? name.Mid(dot) : wxString();
    if (attempt <= 1)
        // TRANSLATORS: the new name of a downloaded file renamed so that the downloader never reads
        // it as its settings: %1$s is the old name without its extension, %2$s the extension with its
        // dot (".conf"), which must stay last.
        return wxString::Format(_("%1$s (downloaded)%2$s"), stem, extension);
    // TRANSLATORS: as "%1$s (downloaded)%2$s", when that name is taken: %2$d counts the attempts
    // (2, 3, ...), and %3$s is the extension, which must stay last.
    return wxString::Format(_("%1$s (downloaded %2$d)%3$s"), stem, attempt, extension);
}

SettingsFilesBefore NoteSettingsFiles(const platform::DownloadFolder& held, const wxString& folder)
{
    SettingsFilesBefore before;
    before.names = NamesReadAsSettings({GivenName(folder), held.Name()});
    for (const wxString& name : before.names)
        before.identities.push_back(held.Identity(name));
    return before;
}

std::vector<RenamedSettingsFile> RenameSettingsFiles(const platform::DownloadFolder& held,
                                                     const SettingsFilesBefore& before,
                                                     const std::optional<std::vector<wxString>>& listed)
{
    const std::vector<wxString>& downloadedNames = listed ? *listed : before.names;
    std::vector<RenamedSettingsFile> renamed;
    for (std::size_t i = 0; i < before.names.size(); ++i) {
        const wxString& name = before.names[i];
        const bool downloaded = std::find(downloadedNames.begin(), downloadedNames.end(), name)
                                != downloadedNames.end();
        const wxString now = held.Identity(name);
        if (!downloaded || now.empty() || now == before.identities[i])
            continue;
        // A name that is taken is passed over; the rename itself never replaces one taken meanwhile.
        RenamedSettingsFile file{name, NameNotReadAsSettings(name, 1), 0};
        for (int attempt = 2; attempt <= 100 && !held.Identity(file.to).empty(); ++attempt)
            file.to = NameNotReadAsSettings(name, attempt);
        file.errorCode = held.Rename(name, file.to);
        renamed.push_back(file);
    }
    return renamed;
}
