// The download action's decisions, free of widgets: whether the input is acceptable, what the
// downloader is given, and what the user reads when it fails.
#pragma once

#include "platform/Platform.h"

#include <wx/string.h>

#include <optional>
#include <vector>

// A field's text as the user means it: spaces, tabs and line breaks around it (from a paste, say),
// and invisible format characters there (zero-width spaces, byte-order marks, direction marks), are
// not part of it; those inside it are.
wxString TrimmedField(const wxString& text);

// The message for input the user must correct, or nothing when the download may start. The folder
// is checked first; an address passes when it is longer than three characters and is one line:
// two addresses one per line must never run together into one.
std::optional<wxString> CheckDownloadInput(const wxString& folder, const wxString& address);

// What a paste into the address field puts there: the first line of the pasted text that holds
// anything but blanks, without the line break; the whole text when it is one line.
wxString FirstLineOfPaste(const wxString& pasted);

// The media's title and extension, as the downloader of this name ("youtube-dl" or "yt-dlp") names
// the file. yt-dlp cuts a title too long for the file system's limit on a name, its own temporary
// suffixes included; a title that fits stays whole.
wxString FileNameTemplate(const wxString& downloaderName);

// The downloader's output template: the folder, the separator, then the file-name template. The
// downloader reads every '%' of the value as template syntax, so the folder's own are doubled to
// stay literal.
wxString OutputTemplate(const wxString& folder, const wxString& downloaderName);

// The downloader's arguments, each exactly one argument. "--" ends its options, so that an address
// starting with a dash is still read as an address.
std::vector<wxString> DownloaderArguments(const wxString& folder, const wxString& address,
                                          const wxString& downloaderName);

// The folder as the user means it: a leading "~", alone or before a separator, stands for the home
// folder, as in the toolkit's own folder chooser; a '~' anywhere else is part of a name. Nothing
// when the folder needs the home folder and `home` is empty: no guess is made.
std::optional<wxString> FolderWithHome(const wxString& folder, const wxString& home);

// What the user reads when a folder needs the home folder and none is known.
wxString NoHomeFolderText();

// Where the downloader of this name looks for its settings inside a configuration folder, in its
// own order; it reads the first file found. Separate lists for the user's folder and the system's.
struct ConfigurationFileNames {
    std::vector<wxString> user, system;
};
ConfigurationFileNames ConfigurationFileNamesOf(const wxString& downloaderName);

// The file the downloader writes the final path of each file it downloaded into, one a line, and the
// options that ask for it: none for youtube-dl, which cannot. Only yt-dlp learns these options.
extern const wxChar DownloadedFilesListName[];
std::vector<wxString> DownloadedFilesOptions(const wxString& downloaderName, const wxString& listFile);

// The names of the files directly inside `folder` among the paths listed in `printed`.
std::vector<wxString> FilesListedIn(const std::string& printed, const wxString& folder);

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

// What the user reads about such files, in the folder they chose: what was renamed and why, or what
// they should rename themselves. Nothing when there were none.
std::optional<wxString> RenamedSettingsFilesText(const std::vector<RenamedSettingsFile>& files, const wxString& folder);

// The settings files the downloader may read: the user's own and the system's, each empty when
// there is none.
struct ConfigurationFiles {
    wxString user, system;
};

// Options that keep the downloader to exactly these files, so that no settings file a download
// could have written (in the home folder, in the download folder) is ever read. yt-dlp takes both;
// youtube-dl takes one file, the user's where there is one.
std::vector<wxString> ConfigurationOptions(const wxString& downloaderName, const ConfigurationFiles& files);

// The folders the downloaders read settings from: each settings folder of the user's and the
// system's, and the downloaders' own folders inside them. A download into one of them could plant
// settings, even commands, for every later download.
std::vector<wxString> DownloaderSettingsFolders(const std::vector<wxString>& configurationFolders);

// What the user reads when the chosen folder is one of those.
wxString SettingsFolderText(const wxString& folder);

// What the user reads when a folder could not be prepared before the downloader was started: it
// names the folder and the system's reason.
wxString FolderFailureText(const platform::FolderFailure& failure);

// What the user reads when something the downloader left in its private folder could not be
// removed: the path and why.
wxString LeftBehindText(const platform::LeftBehind& left);

// "Execution of command '...' failed (error N: reason)", worded as the toolkit's own message.
wxString LaunchFailureText(const platform::LaunchFailure& failure);

// The downloader started but did not end with success.
bool DownloaderFailed(const platform::ProcessOutcome& outcome);

// The downloader failed for a reason of the system's (no space left, a read-only file system, no
// permission, a name too long, a file in the way, a settings file that is missing), which a newer
// downloader would not mend.
bool FailedForTheSystemsReason(const platform::ProcessOutcome& outcome);

// The downloader failed for want of space: the disk full, or the user's quota used up.
bool FailedForWantOfSpace(const platform::ProcessOutcome& outcome);

// What the user reads after a download that went through, when the video and its sound came as two
// files into `folder` for want of ffmpeg (the advice on getting it follows on a line of its own).
wxString UnmergedFormatsText(const wxString& folder);

// ... when a file was in `folder` already and was not downloaded again.
wxString AlreadyDownloadedText(const wxString& folder);

// ... when the list of downloaded files that the program keeps in its private folder could not be
// written, because `fullFolder`, which holds that folder, is full.
wxString FullWorkingFolderText(const wxString& folder, const wxString& fullFolder);

// The downloader's reasons name the path it was given in place of the user's folder: they name the
// user's folder again.
void NameTheUsersFolder(platform::ProcessOutcome& outcome, const wxString& given, const wxString& folder);

// What the user reads after a run that did not succeed, or nothing after a successful one. A control
// in the downloader's reason that would change the direction of the text is shown by its code.
std::optional<wxString> DownloadFailureText(const platform::ProcessOutcome& outcome);

// A line of a program's output as text: UTF-8 when it is; a line with no character beyond ASCII
// that is still not UTF-8 in the system's code page for programs where it reads as one, otherwise as
// Latin-1 so that no byte is dropped; in any other line each byte that is not part of a valid
// character shown as U+FFFD.
wxString DecodeOutputLine(const std::string& bytes);
