// The folders a download must not go into because the downloader takes code from what is in them:
// yt-dlp's plugin folders, which it reads on every download whatever its settings say, and the
// folders Python, which runs yt-dlp, imports from. A file a download left there (a plugin's .zip, a
// module) would be run by every later download.
#pragma once

#include <wx/string.h>

#include <vector>

// yt-dlp's plugin folders, each file or folder in which it loads as a plugin: "yt-dlp/plugins" in each
// of the user's and the system's settings folders and ".yt-dlp/plugins" in the home folder, and
// "yt-dlp-plugins" in each settings folder, in the home folder and in the downloader's own folder
// (empty while it is not known), where a single-file yt-dlp looks beside itself.
std::vector<wxString> DownloaderPluginFolders(const std::vector<wxString>& configurationFolders, const wxString& home,
                                              const wxString& downloaderFolder);

// Whether the path passes through a folder whose name makes Python or yt-dlp take code from what is
// below it: Python's "site-packages" and "dist-packages" (where an install of yt-dlp by pip or by
// Debian also keeps the plugin folder and the settings file it looks for beside itself), and yt-dlp's
// plugin packages "yt_dlp_plugins" and "ytdlp_plugins", looked for in each folder Python imports from.
// Names are compared as Windows compares them, ignoring case.
bool PassesThroughACodeFolder(const wxString& path);
