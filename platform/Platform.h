// What differs between operating systems: how the downloader and the file manager are found and
// started, where the downloader's own settings live, how a folder and a file name are joined,
// where the program's icon comes from, and how screen readers learn a control's name. Everything
// else in the program is platform-free and talks to the system only through this header.
#pragma once

#include "platform/DownloaderStop.h"

#include <wx/iconbndl.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

class wxWindow;

namespace platform {

// Joins the download folder and the downloader's file-name template.
extern const wxChar PathSeparator;

// A program that could not be started: the command as the user would recognise it, and the
// system's error code.
struct LaunchFailure {
    wxString command;
    int errorCode = 0;
};

// A folder the program could not prepare or use before the downloader was started, and why: the
// system's error, or the program's own refusal of an unsafe temporary folder.
struct FolderFailure {
    enum class Kind { None, TemporaryFolder, UnsafeTemporaryFolder, DownloadFolder };
    Kind kind = Kind::None;
    wxString folder;
    int errorCode = 0;
};

// What the program could not remove of the downloader's private folder after a run: the first file
// or folder that stayed, and the system's reason, or 0 when it lay too deep to be reached.
struct LeftBehind {
    wxString path;
    int errorCode = 0;
};

// How many folders deep inside a private folder the remover goes (on Linux, where it must also
// work inside a signal handler's stack).
constexpr int DeepestFolderRemoved = 32;

// How a downloader run ended. Its output is read and discarded while it runs; only the lines a
// failure message may need are kept, and the first line of its standard output, which answers a
// question such as --version.
struct ProcessOutcome {
    bool started = false;
    LaunchFailure launchFailure;  // set when !started
    FolderFailure folderFailure;  // set when !started because of a folder, not the downloader
    bool exitedNormally = false;  // false: ended by a signal
    int exitStatus = 0;           // when exitedNormally
    int signalNumber = 0;         // when !exitedNormally and its end is known
    int endUnknownBecause = 0;    // the error that kept its end from being learned: a failure
    std::string lastErrorLine;    // last standard-error line that starts with "ERROR:"
    std::string lastStandardErrorLine;  // last non-blank standard-error line
    std::string firstOutputLine;        // first non-blank standard-output line
};

// The downloader found on this system: its full path, and its name ("youtube-dl" or "yt-dlp"),
// which tells how it reads its settings.
struct Downloader {
    wxString path;
    wxString name;
};

// Called once at start-up, on the GUI thread once the toolkit is up, before any download: sets up
// what every later run relies on, whatever this program inherited from whoever started it.
void SetUpAtStartUp();

// The user's home folder, as the toolkit's own folder chooser finds it; empty when none is known.
wxString HomeFolder();

// Looks for `youtube-dl` next to this program and then on the search path, never in the working
// directory; where there is none, for its successor `yt-dlp`. On Windows either one beside this
// program wins over both on the search path. Returns false and fills `failure` when neither can be
// run.
bool FindDownloader(Downloader& downloader, LaunchFailure& failure);

// What a user who has no downloader reads after the system's reason: which program to get, where
// it is looked for, how to get it, and whether this program must be started again.
wxString MissingDownloaderAdvice();

// Options that make the downloader write its messages in UTF-8, which is how they are read; none
// where it does so already.
std::vector<wxString> DownloaderOutputOptions();

// The folder as the downloader must be given it. On Windows a relative folder, and one that depends
// on a drive's current folder ("C:Videos", "\Videos"), is made whole here from this program's
// working folder: the downloader would take it from its own. Elsewhere it is returned unchanged (a
// relative folder is then reached through a link).
wxString WholeFolder(const wxString& folder);

// The folder without the double quotes that surround a pasted path on Windows, where a name may
// hold none; elsewhere unchanged.
wxString WithoutSurroundingQuotes(const wxString& folder);

// Where the user keeps settings for programs (the downloader's among them), and where the system
// does (nowhere on Windows: the downloader's "/etc" is a folder any user may make there); the
// folders need not exist.
std::vector<wxString> UserConfigurationFolders();
std::vector<wxString> SystemConfigurationFolders();

// True when the path names an existing regular file (links followed).
bool IsFile(const wxString& path);

// True when both paths name the same folder, the one or the other perhaps not made yet: each is
// made absolute from this program's working folder, and links are followed as far as folders exist.
bool SameFolder(const wxString& first, const wxString& second);

// A fresh, empty folder only this user can enter, for the downloader to run in: nothing that a
// download writes into a folder the user chose is ever where the downloader looks for settings.
// It is made only inside a temporary folder that no other user can rename things in. The folder and
// everything left in it are removed with this object, and also when this program ends any other
// way during a run in it (on Linux even when killed outright: see RunDownloader); links inside are
// removed, never followed.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    // Why no folder was made: the temporary folder it was to be made in, and the reason.
    const FolderFailure& Failure() const { return failure_; }
    const wxString& Path() const { return path_; }

    // Makes `target` and its parents when missing, then a link named `name` inside this folder
    // that leads to it. Returns the link's path, or an empty string and sets `errorCode`. A relative
    // target is taken from this program's working folder by that folder's own name, which need not
    // be valid text.
    wxString LinkTo(const wxString& target, const wxString& name, int& errorCode);

    // Removes the folder and everything in it now, and says what stayed, if anything; the rest is
    // left to this object's end, which tries once more.
    std::optional<LeftBehind> Remove();

private:
    wxString path_;
    FolderFailure failure_;
    int cleanupSlot_ = -1;
};

// Starts the downloader with these arguments (the program itself not included) inside
// `workingFolder`, and blocks until it has ended. The downloader runs with everything it starts in a
// group of its own: `stop` ends that group, and so does a signal that ends this program (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT) or the program's exit while the run lasts, before the program ends as
// it was asked. On Linux the run has a watchdog process of its own: when the downloader ends, so
// does everything it started, also what left its group; and when this program ends in a way it
// cannot act on (killed outright, or by the toolkit), the watchdog ends all of that and removes
// the private folder the run was in. Safe to call from any thread, which must live until the call
// returns.
ProcessOutcome RunDownloader(const Downloader& downloader, const std::vector<wxString>& arguments,
                             const wxString& workingFolder, DownloaderStop& stop);

// Starts the desktop's file manager on the folder without waiting for it. Returns false and fills
// `failure` when it could not be started, or when the path is not an existing folder: the opener
// would hand a file to whatever program its type is bound to, and would fail unseen on a missing
// folder. Then the failure's command names the opener and the path. A relative folder is taken from
// this program's working folder, as for PrivateFolder::LinkTo.
bool OpenFolder(const wxString& folder, LaunchFailure& failure);

// The program's icon in the sizes its windows carry (up to 128 pixels), for their title bars,
// docks and window switchers.
wxIconBundle ApplicationIcons();

// The name screen readers announce for a control that carries no label of its own, such as a text
// field. Nothing on screen changes.
void SetAccessibleName(wxWindow& control, const wxString& name);

}  // namespace platform
