// One download from start to end: the downloader found, kept to the user's own settings, run in a
// private working folder of its own, and waited for; after a failure, asked its version.
#pragma once

#include "platform/Platform.h"
#include "ui/SettingsFiles.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

// How a download went, and what the user may need to know about the downloader that ran.
struct DownloadResult {
    platform::ProcessOutcome outcome;
    wxString downloaderName;     // "youtube-dl" or "yt-dlp"; empty when none was looked for or found
    std::string printedVersion;  // what it printed for --version, asked only after it failed
    // Downloaded files that had a name the downloader reads as settings, renamed after the run.
    std::vector<RenamedSettingsFile> renamedSettingsFiles;
    std::optional<platform::LeftBehind> leftBehind{};  // what stayed of a private folder
    // The folder the download landed in, as it is named now (it may have been renamed during the
    // run); empty when that is not known.
    wxString landedIn{};
    // The folder the private folder was made in, when it was too full for the list of downloaded files
    // that the program keeps there: the download itself went through.
    wxString fullFolder{};
    // Where yt-dlp came from, learned with its version.
    std::optional<platform::DownloaderInstall> install{};
    // The user's settings file for the downloader, or where it would be read from.
    wxString settingsFile{};
};

// True when the folder is one the downloaders read their settings from, on this system: a download
// must not go there. The folder is named, not opened: the run checks the folder it opens again.
bool IsDownloaderSettingsFolder(const wxString& folder);

// Blocks until the downloader has ended or could not be started, and after a failure until the
// same downloader, kept to the same settings in a fresh private folder, has answered --version. A
// folder the downloaders read settings from is refused, before anything is looked for or made when
// its name says so (comparing it opens it and its parents, which on a network share that does not
// answer waits as long as the system waits for the share), and again once it has been made and
// opened. `folder` is absolute, or relative to this program's working folder. Safe to call from a
// worker thread; `stop` ends the run from another.
DownloadResult RunDownload(const wxString& folder, const wxString& address, platform::DownloaderStop& stop);

// What the user reads after the download, or nothing after a successful one: why it failed; when the
// downloader is more than six months older than `today`, a line that says so and one on how to get a
// newer yt-dlp; and how to get a JavaScript runtime when the downloader found none.
std::optional<wxString> DownloadFailureMessage(const DownloadResult& result, const wxDateTime& today);

// What the user reads about downloaded files that were renamed so that no downloader reads them as
// settings, or nothing; `folder` as the user gave it.
std::optional<wxString> RenamedSettingsFilesMessage(const DownloadResult& result, const wxString& folder);

// The folder to open after a download into `folder`: the one it landed in, by its name now.
wxString FolderLandedIn(const DownloadResult& result, const wxString& folder);

// What the user reads about a download that went through but not quite as asked, each text with the
// kind of box it is shown in: the video and its sound left as two files, a file that was there
// already, the program's own list of downloaded files that could not be written.
struct DownloadNote {
    enum class Kind { Information, Warning };
    wxString text;
    Kind kind;
};
std::vector<DownloadNote> DownloadNotesMessages(const DownloadResult& result, const wxString& folder);
