// How the downloader came onto this system, from what says so: the package database (through dpkg-query),
// the system's release file, and the program file itself.
#pragma once

#include "platform/Platform.h"

#include <functional>
#include <string>

namespace platform::native {

// Where this system keeps those records; tests lay out a folder of their own as a system would.
struct InstallRecords {
    std::string home;  // the user's home folder
    // The system's package that installed the file, or empty: dpkg's answer (OwningPackage).
    std::function<std::string(const std::string& path)> owningPackage;
    std::string releaseFile;  // "/etc/os-release"
};

// The package dpkg says installed the file ("dpkg-query --search"), or empty: none did, or there is
// no dpkg.
std::string OwningPackage(const std::string& path);

// The system's release by its code name (VERSION_CODENAME), or empty.
wxString SystemRelease(const std::string& releaseFile);

DownloaderInstall InstallOf(const wxString& programPath, const wxString& name, const InstallRecords& records);

}  // namespace platform::native
