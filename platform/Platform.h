// What differs between operating systems: how the downloader and the file manager are found and
// started, where the downloader's own settings live, how a folder and a file name are joined,
// what screen readers learn of the window and its boxes, and how the system's own texts and dialogs
// follow the program's language. Everything else in the program is platform-free and talks to the
// system only through this header. Each system implements it in its own folder, platform/posix/ or
// platform/windows/, a concern in a file of the same name on both, and keeps there what only it
// needs: its helpers, in namespace platform::native, and the state of the classes below.
#pragma once

#include "platform/DownloaderDialect.h"
#include "platform/DownloaderNotes.h"
#include "platform/DownloaderStop.h"

#include <wx/font.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxMessageDialog;
class wxTranslationsLoader;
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
// system's error, or the program's own refusal of an unsafe temporary folder, of a download folder
// that turned out, once opened, to be one the downloader reads its settings from, or one it takes code
// from (CodeFolder: its plugins, Python's modules), or of one other users may change
// (SharedDownloadFolder); or the folders the program holds cannot reach the
// downloader on this system (DescriptorsUnreachable, "/proc" for the folder).
struct FolderFailure {
    enum class Kind {
        None,
        TemporaryFolder,
        UnsafeTemporaryFolder,
        DownloadFolder,
        SettingsFolder,
        CodeFolder,
        SharedDownloadFolder,
        DescriptorsUnreachable
    };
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

// Why the folders this program holds cannot reach the downloader (FolderFailure's error code for
// DescriptorsUnreachable): the system's process folder does not show this program (it is missing, or
// it is another PID namespace's), or the program runs with privileges the user does not have, so
// that the user's other processes may not follow its descriptors.
enum DescriptorsUnreachableBecause { ProcessFolderWithoutThisProgram = 1, ProgramRunsPrivileged = 2 };

// Who besides the user may change what is in a folder, as the system tells it: whether another user
// may add, rename or remove its entries, and whether the system then still follows no link such a
// user planted there. See MayDownloadInto for what the program makes of it.
struct FolderChangers {
    bool othersMayChange = false;
    bool linksProtected = false;
};

// How many folders deep inside a private folder the remover goes (on Linux, where it must also
// work on its watchdog's stack).
constexpr int DeepestFolderRemoved = 32;

// How a downloader run ended. Its output is read and discarded while it runs; only the lines a
// failure message may need are kept, and the first line of its standard output, which answers a
// question such as --version.
struct ProcessOutcome {
    bool started = false;
    LaunchFailure launchFailure;        // set when !started
    FolderFailure folderFailure;        // set when !started because of a folder, not the downloader
    bool exitedNormally = false;        // false: ended by a signal
    int exitStatus = 0;                 // when exitedNormally
    int signalNumber = 0;               // when !exitedNormally and its end is known
    int endUnknownBecause = 0;          // the error that kept its end from being learned: a failure
    std::string lastErrorLine;          // last standard-error line that starts with "ERROR:"
    std::string lastStandardErrorLine;  // last non-blank standard-error line
    std::string firstOutputLine;        // first non-blank standard-output line
    DownloaderNotes notes;              // what its output said of a download that went through
};

// The downloader found on this system: its full path, its name ("youtube-dl" or "yt-dlp"), and
// what it can do.
struct Downloader {
    wxString path;
    wxString name;
    DownloaderDialect dialect;
};

// Called once at start-up, on the GUI thread once the toolkit is up, before any download: sets up
// what every later run relies on, whatever this program inherited from whoever started it.
void SetUpAtStartUp();

// The user's home folder, as the toolkit's own folder chooser finds it; empty when none is known.
wxString HomeFolder();

// Looks for `yt-dlp` next to this program and then on the search path, never in the working
// directory; where there is none anywhere, for `youtube-dl` in the same places. Returns false and
// fills `failure`, which names `yt-dlp`, when neither can be run.
bool FindDownloader(Downloader& downloader, LaunchFailure& failure);

// What a user who has no downloader reads after the system's reason: which program to get, where
// it is looked for, how to get it, and whether this program must be started again.
wxString MissingDownloaderAdvice();

// What the system tells of where the downloader found came from, as facts for the advice on getting
// a newer one (see NewerDownloaderAdvice): nothing here is a guess at the answer.
struct DownloaderInstall {
    wxString program;                    // the file that runs, links followed
    wxString home;                       // the user's home folder, empty when unknown
    wxString wingetFolder;               // where winget keeps what it installs for this user (Windows), or empty
    wxString systemPackage;              // the system's package that lists the file as its own, or empty
    wxString systemRelease;              // the system's release by its code name ("bookworm"), or empty
    bool standalone = false;             // a program in one file (a zip archive run by Python, or a built program)
    bool inUsersPythonPackages = false;  // its Python package lies among the user's own (pip --user)
    bool folderWritable = false;         // this user may add and replace files in the file's folder
};

// The facts above for the downloader found. Starts nothing; on Windows it tries adding a file to the
// program's folder, as updating it in place would, since its access list cannot tell.
DownloaderInstall HowDownloaderWasInstalled(const Downloader& downloader);

// What a user reads when the downloader said it found no JavaScript runtime: which one this system
// offers and how to get it; `settingsFile` is where the user's settings for the downloader are read.
wxString MissingJavaScriptRuntimeAdvice(const wxString& settingsFile);

// What a user whose downloader left a video and its sound as two files reads: how to get ffmpeg,
// which joins them, on this system.
wxString MissingFfmpegAdvice();

// The folder as the downloader must be given it. On Windows it is made whole here as Windows makes
// a folder: "%NAME%" of a variable that exists expanded, a relative folder and one that depends on a
// drive's current folder ("C:Videos", "\Videos") taken from this program's working folder (the
// downloader would take it from its own), and the dots and blanks that end a name dropped. Elsewhere
// it is returned unchanged (the folder then reaches the downloader through DownloadFolder).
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
// On Windows a folder the system does not resolve within a few seconds (a share that does not
// answer) is the same as no other. Safe to call from any thread.
bool SameFolder(const wxString& first, const wxString& second);

// A fresh, empty folder only this user can enter, for the downloader to run in: nothing that a
// download writes into a folder the user chose is ever where the downloader looks for settings.
// It is made only inside a temporary folder that no other user can rename things in or above. The
// folder and everything left in it are removed with this object, and also when this program ends any
// other way during a run in it (on Linux from the folder's making on, even when killed outright: see
// RunDownloader); links inside are removed, never followed.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    // Why no folder was made: the temporary folder it was to be made in, and the reason.
    const FolderFailure& Failure() const { return failure_; }
    // The folder as this program and the programs it starts reach it. On Linux that is through a
    // descriptor this object holds ("/proc/<pid>/fd/<n>"), never again by its name, which need not
    // be valid text.
    const wxString& Path() const { return path_; }
    // The folder it was made in (the user's runtime folder, or the temporary folder), by its name.
    const wxString& Within() const { return within_; }

    // Removes the folder and everything in it now, and says what stayed, if anything; the rest is
    // left to this object's end, which tries once more.
    std::optional<LeftBehind> Remove();

private:
    wxString path_;
    wxString within_;
    FolderFailure failure_;
    // What only one system keeps of the folder, defined in that system's PrivateFolder.cpp.
    struct State;
    std::unique_ptr<State> state_;
};

// The folder a download lands in, made as the downloader would make it (every missing part, links
// followed as the system follows them) and opened once: what is checked is the folder opened, and
// the downloader is handed that folder, not its name, where the system allows.
class DownloadFolder {
public:
    // `folder` is absolute, or relative to this program's working folder, which is then taken by its
    // own name (that need not be valid text). On Windows a folder whose path the downloader would
    // read as syntax is reached through a junction inside a PrivateFolder of this object's own.
    explicit DownloadFolder(const wxString& folder);
    ~DownloadFolder();
    DownloadFolder(const DownloadFolder&) = delete;
    DownloadFolder& operator=(const DownloadFolder&) = delete;

    // 0 once the folder is ready; otherwise the system's reason it could not be made or opened.
    int Error() const { return error_; }
    // What the downloader's template names the folder by. On Linux "/proc/<pid>/fd/<n>": a descriptor
    // this object holds for the run, which the downloader and the programs it starts resolve to the
    // folder opened here and other users may not follow. On Windows the folder's whole path, or the
    // junction.
    const wxString& TemplateFolder() const { return templateFolder_; }
    // Who else may change what is in the folder opened, and what protects the user there.
    FolderChangers Changers() const;
    // True when the folder is one of these (which need not exist), as the system identifies folders.
    bool IsOneOf(const std::vector<wxString>& folders) const;
    // The folder's own name (its last part) as the system now knows it.
    wxString Name() const;
    // The folder's whole path as the system now knows it: on Linux that of the folder held open,
    // wherever it was renamed or moved to meanwhile; empty when it has been removed. (On Windows a
    // folder cannot be renamed while a download writes into it.)
    wxString Path() const;
    // What stands at `name` inside the folder, in a form that changes whenever it is replaced or
    // written to; empty when nothing does.
    wxString Identity(const wxString& name) const;
    // Renames `from` to `to` inside the folder, never replacing what is at `to`. Returns 0, or the
    // system's error.
    int Rename(const wxString& from, const wxString& to) const;

private:
    wxString templateFolder_;
    int error_ = 0;
    // What only one system keeps of the folder, defined in that system's DownloadFolder.cpp.
    struct State;
    std::unique_ptr<State> state_;
};

// Starts the downloader with these arguments (the program itself not included) inside
// `workingFolder`, and blocks until it has ended. The downloader runs with everything it starts in a
// group of its own: `stop` ends that group, and so does this program's end while the run lasts,
// however it ends. On Linux the run has a watchdog process, the private folder's when it runs in
// one: when the downloader ends, so does everything it started, also what left its group; and when
// this program ends without letting go of it (a signal, its exit, killed outright, or by the
// toolkit), the watchdog ends all of that and removes the private folder. Safe to call from any
// thread, which must live until the call returns.
ProcessOutcome RunDownloader(const Downloader& downloader, const std::vector<wxString>& arguments,
                             const wxString& workingFolder, DownloaderStop& stop);

// Starts the desktop's file manager on the folder without waiting for it. Returns false and fills
// `failure` when it could not be started, or when the path is not an existing folder: the opener
// would hand a file to whatever program its type is bound to, and would fail unseen on a missing
// folder. Then the failure's command names the opener and the path. A relative folder is taken from
// this program's working folder, as for DownloadFolder.
bool OpenFolder(const wxString& folder, LaunchFailure& failure);

// Where the program's catalogues are found: on Linux in `buildFolder` (<language>/LC_MESSAGES/
// brindlewood.mo), where a build keeps them, when it exists, and where the system keeps every
// program's; on Windows inside the program itself, as resources. The caller owns the loader.
wxTranslationsLoader* CatalogueLoader(const wxString& buildFolder);

// The languages the user asks for, first the most wanted, as the system's own texts choose theirs
// and written as the system writes them ("de_DE.UTF-8", "zh-TW", "C"): on Linux in gettext's order
// (see platform/posix/LanguageOrder.h), which GTK follows; on Windows the display languages.
std::vector<wxString> PreferredLanguages();

// Makes the system's own texts (its error texts, the native dialogs' labels) speak the program's
// language, `language` as its catalogue is named ("de", "pt_BR"; empty for English) and `asked` as
// the entry of PreferredLanguages that chose it ("de_AT", "zh_HK"), and lays out the native dialogs,
// message boxes and folder chooser among them, in `direction`. Called once, before the first window.
void UseLanguageForSystemTexts(const wxString& language, const wxString& asked, wxLayoutDirection direction);

// How the system's message boxes show their text, so that the program breaks it into lines once and
// the box keeps them: the font of the box's text, the widest line it shows unbroken, and the widest a
// line it shows as a heading may be (in pixels, on the display `window` is on; `window` may be null).
struct MessageBoxLines {
    wxFont font;
    int width = 0;
    int headingWidth = 0;
};
MessageBoxLines MessageBoxLinesOn(const wxWindow* window);

// The name screen readers announce for a control that carries no label of its own, such as a text
// field. Nothing on screen changes.
void SetAccessibleName(wxWindow& control, const wxString& name);

// What screen readers say of a control after its name when it gets the focus (how the last download
// went, on the Download button); empty for nothing more. Nothing on screen changes.
void SetAccessibleDescription(wxWindow& control, const wxString& description);

// Tells screen readers that the window is busy, its controls taking no input until its work ends, or
// that it no longer is (on Linux the window's busy state, as AT-SPI reports it).
void SetBusyForScreenReaders(wxWindow& window, bool busy);

// Shows the message box and returns the button chosen. Screen readers name the box by its caption,
// the title the user sees: GTK would name it by its kind, in the C library's language, which need
// not be the program's ("Error" where the locale is not installed).
int ShowMessageBox(wxMessageDialog& box);

}  // namespace platform
