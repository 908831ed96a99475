// Finding the downloader, and what a user without one reads.
#include "platform/Platform.h"
#include "platform/posix/ProgramLookup.h"
#include "platform/posix/DownloaderInstall.h"
#include "platform/posix/Paths.h"

#include <wx/intl.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace native {

namespace {

std::string DirectoryOfThisProgram()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

}  // namespace

std::vector<wxString> SearchPathFolders()
{
    const char* path = std::getenv("PATH");
    return AbsoluteSearchFolders(path ? wxString::FromUTF8(path) : wxString(), wxT(':'),
                                 [](const wxString& entry) { return entry[0] == wxT('/'); });
}

Candidate Probe(const wxString& path)
{
    struct stat info {};
    const std::string bytes = ToBytes(path);
    if (stat(bytes.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Candidate::Missing;
    return access(bytes.c_str(), X_OK) == 0 ? Candidate::Runnable : Candidate::NotRunnable;
}

int NotFoundError(const ProgramSearchResult& found) { return found.sawNotRunnable ? EACCES : ENOENT; }

}  // namespace native

using namespace native;

wxString MissingDownloaderAdvice()
{
    // TRANSLATORS: Shown below the reason when no downloader was found. PATH is the name of a setting
    // and "sudo apt install yt-dlp" a command: keep both as they are; "Download" is the button.
    return _("Brindlewood looks for yt-dlp beside itself and on PATH, and runs it. Install the package yt-dlp "
             "(sudo apt install yt-dlp), then click Download again.");
}

wxString MissingFfmpegAdvice()
{
    // TRANSLATORS: Shown when the video and its sound came as two files. "sudo apt install ffmpeg"
    // is a command: keep it as it is.
    return _("To get them as one file, install the package ffmpeg (sudo apt install ffmpeg) and download again.");
}

// yt-dlp takes node from version 22 and quickjs from 2023-12-09 on, and enables only deno unless
// told otherwise. Debian 12 packages none of them new enough (nodejs 18); Debian 13 packages quickjs
// 2025-04-26 (its nodejs, 20, is still too old).
wxString MissingJavaScriptRuntimeAdvice(const wxString& settingsFile)
{
    const wxString release = SystemRelease("/etc/os-release");
    if (release == wxT("bookworm") || release == wxT("bullseye"))
        // TRANSLATORS: Shown when yt-dlp found no JavaScript runtime; deno is the name of one. Keep the
        // address and PATH as they are.
        return _("yt-dlp found no JavaScript runtime, which it needs for some sites' videos, and this system "
                 "packages none that it accepts. Install deno from https://deno.com so that it is on PATH, then "
                 "download again.");
    return wxString::Format(
        // TRANSLATORS: Shown when yt-dlp found no JavaScript runtime; %s is yt-dlp's settings file,
        // such as /home/ann/.config/yt-dlp/config. Keep the command and the line to add as they are.
        _("yt-dlp found no JavaScript runtime, which it needs for some sites' videos. Install the package quickjs "
          "(sudo apt install quickjs) and add the line \"--js-runtimes quickjs\" to yt-dlp's settings file, %s, "
          "then download again."),
        settingsFile);
}

bool FindDownloader(Downloader& downloader, LaunchFailure& failure)
{
    const ProgramSearchResult found = SearchForDownloader(wxString::FromUTF8(DirectoryOfThisProgram()),
                                                          SearchPathFolders(), wxString(), PathSeparator, Probe);
    if (found.path.empty()) {
        failure = {SuccessorProgramName(wxString()), NotFoundError(found)};
        return false;
    }
    // It writes in the locale's encoding, UTF-8 on these systems: no option is needed.
    downloader = {found.path, found.name, DialectOf(found.name)};
    return true;
}

}  // namespace platform
