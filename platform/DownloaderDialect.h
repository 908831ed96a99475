// What the downloader that was found can do, learned once from the name it was found by: youtube-dl
// and its successor yt-dlp take the same arguments for a download, but only the successor cuts a
// title to what a file name holds, says which files it wrote, and reads several settings files.
#pragma once

#include <wx/string.h>

#include <vector>

namespace platform {

struct DownloaderDialect {
    // Takes "%(title).200B": a title cut in bytes, never inside a character.
    bool cutsTitlesInBytes = false;
    // Prints the final path of each file it wrote into a file (--print-to-file).
    bool printsFilesWritten = false;
    // Takes each settings file with --config-locations after --ignore-config; youtube-dl takes a
    // single file with --config-location.
    bool readsSeveralSettingsFiles = false;
    // Where it looks for its settings inside the user's and the system's settings folders, in its own
    // order; it reads the first file found.
    std::vector<wxString> userSettingsNames, systemSettingsNames;
    // Options that make it write its messages in UTF-8, which is how they are read; none where it
    // does so already (set by the system that found it).
    std::vector<wxString> utf8OutputOptions;
};

// The dialect of the downloader found by `name` ("youtube-dl" or "yt-dlp").
DownloaderDialect DialectOf(const wxString& name);

}  // namespace platform
