// What differs between operating systems: how the downloader and the file manager are found and
// started, and how a folder and a file name are joined. Everything else in the program is
// platform-free and talks to the system only through this header.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

namespace platform {

// Joins the download folder and the downloader's file-name template.
extern const wxChar PathSeparator;

// A program that could not be started: the command as the user would recognise it, and the
// system's error code.
struct LaunchFailure {
    wxString command;
    int errorCode = 0;
};

// How a downloader run ended. Its output is read and discarded while it runs; only the lines a
// failure message may need are kept.
struct ProcessOutcome {
    bool started = false;
    LaunchFailure launchFailure;  // set when !started
    bool exitedNormally = false;  // false: ended by a signal
    int exitStatus = 0;           // when exitedNormally
    int signalNumber = 0;         // when !exitedNormally
    std::string lastErrorLine;    // last standard-error line that starts with "ERROR:"
    std::string lastStandardErrorLine;  // last non-blank standard-error line
};

// Makes a folder typed relative to the working directory absolute, so that no program it is handed
// to can read its start as an option, a URL scheme or a downloader's template prefix.
wxString AbsoluteFolder(const wxString& folder);

// Starts the downloader with these arguments (the program itself not included) and blocks until it
// has ended. Given a working folder, the downloader runs inside it; the folder and its parents are
// created first when missing, as the downloader itself would do for a folder named in its template.
// Safe to call from any thread.
ProcessOutcome RunDownloader(const std::vector<wxString>& arguments, const wxString& workingFolder = wxString());

// Starts the desktop's file manager on the folder without waiting for it. Returns false and fills
// `failure` when it could not be started, or when the path is not an existing folder: the opener
// would hand a file to whatever program its type is bound to, and would fail unseen on a missing
// folder. Then the failure's command names the opener and the path.
bool OpenFolder(const wxString& folder, LaunchFailure& failure);

}  // namespace platform
