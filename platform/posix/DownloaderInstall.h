// How the downloader came onto this system, from the files that say so: the package database's list
// of a package's files, the system's release file, and the program file itself.
#pragma once

#include "platform/Platform.h"

#include <string>

namespace platform::native {

// Where this system keeps those files; tests lay out a folder of their own as a system would.
struct InstallRecords {
    std::string home;          // the user's home folder
    std::string packageLists;  // dpkg's lists of each package's files, "/var/lib/dpkg/info"
    std::string releaseFile;   // "/etc/os-release"
};

// The system's release by its code name (VERSION_CODENAME), or empty.
wxString SystemRelease(const std::string& releaseFile);

DownloaderInstall InstallOf(const wxString& programPath, const wxString& name, const InstallRecords& records);

}  // namespace platform::native
