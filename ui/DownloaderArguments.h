// What the downloader is given for a download, in the dialect of the one that was found.
#pragma once

#include "platform/Platform.h"

#include <wx/string.h>

#include <string>
#include <vector>

// The media's title and extension, as the downloader names the file. One that can cuts a title too
// long for the file system's limit on a name, its own temporary suffixes included; a title that
// fits stays whole.
wxString FileNameTemplate(const platform::DownloaderDialect& dialect);

// The downloader's output template: the folder, the separator, then the file-name template. The
// downloader reads every '%' of the value as template syntax, so the folder's own are doubled to
// stay literal.
wxString OutputTemplate(const wxString& folder, const platform::DownloaderDialect& dialect);

// The downloader's arguments, each exactly one argument. "--" ends its options, so that an address
// starting with a dash is still read as an address. An address that names one video within a
// playlist gets --no-playlist before them, so that the video is what lands.
std::vector<wxString> DownloaderArguments(const wxString& folder, const wxString& address,
                                          const platform::DownloaderDialect& dialect);

// The settings files the downloader may read: the user's own and the system's, each empty when
// there is none.
struct ConfigurationFiles {
    wxString user, system;
};

// Options that keep the downloader to exactly these files, so that no settings file a download
// could have written (in the home folder, in the download folder) is ever read. One that reads
// several takes both; youtube-dl takes one file, the user's where there is one.
std::vector<wxString> ConfigurationOptions(const platform::DownloaderDialect& dialect, const ConfigurationFiles& files);

// The file the downloader writes the final path of each file it downloaded into, one a line, and the
// options that ask for it: none for a downloader that cannot, such as youtube-dl.
extern const wxChar DownloadedFilesListName[];
std::vector<wxString> DownloadedFilesOptions(const platform::DownloaderDialect& dialect, const wxString& listFile);

// The names of the files directly inside `folder` among the paths listed in `printed`.
std::vector<wxString> FilesListedIn(const std::string& printed, const wxString& folder);
