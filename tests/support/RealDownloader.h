// The real downloader, for the tests that run one: yt-dlp from the folder that
// BRINDLEWOOD_REAL_DOWNLOADER_FOLDER names (another version, unpacked beside the system's), else the
// system's own. Where versions behave differently, a test asks which one runs.
#pragma once

#include "support/ScopedEnvironment.h"

#include <string>

// The folder the real yt-dlp is taken from.
std::string RealDownloaderFolder();
// PATH for after the stand-ins' folder: the real downloader's folder, then the system's programs.
// Says once which downloader runs.
std::string PathWithTheRealDownloader();
// What it says its version is ("2023.03.04"), asked once.
const std::string& RealDownloaderVersion();
// Whether it is this release ("2024.07.01") or a later one.
bool RealDownloaderIsAtLeast(const std::string& release);

// The real downloader first on PATH for the length of a scope, for a test that runs it without
// stand-ins.
class RealDownloaderOnPath {
public:
    RealDownloaderOnPath();

private:
    ScopedEnvironment path_;
};
