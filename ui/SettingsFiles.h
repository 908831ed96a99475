// The downloader's settings files where a download could write one: the folders a download must not
// go into, and the names in any other folder that a later run would read as settings, renamed after
// the run.
#pragma once

#include "platform/Platform.h"

#include <wx/string.h>

#include <optional>
#include <vector>

// The folders the downloaders read settings from: each settings folder of the user's and the
// system's, and the downloaders' own folders inside them. A download into one of them could plant
// settings, even commands, for every later download.
std::vector<wxString> DownloaderSettingsFolders(const std::vector<wxString>& configurationFolders);

// The names a file in a folder of one of these names may have that yt-dlp, in some version or other,
// reads as its settings: "yt-dlp.conf" and "yt-dlp.conf.txt" anywhere (the home folder, the working
// folder, a settings folder), "config" and "config.txt" in a folder named "yt-dlp" or ".yt-dlp". A
// folder reached through a link may be read by either name, the link's or its own.
std::vector<wxString> NamesReadAsSettings(const std::vector<wxString>& folderNames);

// A name for a file that had one of those names, which no downloader reads: " (downloaded)" before
// its extension, or " (downloaded 2)", " (downloaded 3)"... for the attempts after the first.
wxString NameNotReadAsSettings(const wxString& name, int attempt);

// A downloaded file that had a name the downloader reads as settings, and what became of it: its new
// name, or the system's reason it could not be renamed.
struct RenamedSettingsFile {
    wxString from, to;
    int errorCode = 0;
};

// The settings files a download may leave in its folder, each as it stands before the run: one
// that a run writes or replaces is the download's, one that stays as it was is the user's own.
struct SettingsFilesBefore {
    std::vector<wxString> names, identities;
};
// `folder` as the user gave it: its last name is one the folder may be read by.
SettingsFilesBefore NoteSettingsFiles(const platform::DownloadFolder& held, const wxString& folder);

// Renames each file the run left under a name the downloader reads as settings, so that no later
// run of any downloader reads it. A downloader that says what it downloaded lists it (`listed`);
// for youtube-dl, which cannot, and where the list could not be written, every such name written
// during the run counts.
std::vector<RenamedSettingsFile> RenameSettingsFiles(const platform::DownloadFolder& held,
                                                     const SettingsFilesBefore& before,
                                                     const std::optional<std::vector<wxString>>& listed);
