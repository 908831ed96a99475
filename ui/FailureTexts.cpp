#include "ui/FailureTexts.h"

#include "platform/Utf8Text.h"
#include "ui/MessageText.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace {

// Why the downloader failed when it gave no reason of its own.
wxString FailureWithoutReasonText(const platform::ProcessOutcome& outcome)
{
    // A negative status is a Windows status code such as 0xC0000135 (a DLL not found), which is
    // looked up, and only known, in hexadecimal.
    if (outcome.exitedNormally && outcome.exitStatus < 0)
        // TRANSLATORS: A Windows status code in hexadecimal, such as 0xC0000135.
        return wxString::Format(_("Download failed: the downloader ended with exit status 0x%08X"),
                                static_cast<unsigned int>(outcome.exitStatus));
    if (outcome.exitedNormally)
        return wxString::Format(_("Download failed: the downloader ended with exit status %d"), outcome.exitStatus);
    // TRANSLATORS: %d is the number of the signal that ended the downloader, such as 9.
    return wxString::Format(_("Download failed: the downloader was stopped by signal %d"), outcome.signalNumber);
}

// The reason the downloader gave, as its last "ERROR:" line or else its last line of errors.
std::string ReasonLine(const platform::ProcessOutcome& outcome)
{
    return outcome.lastErrorLine.empty() ? outcome.lastStandardErrorLine : outcome.lastErrorLine;
}

// Characters that change the direction of the text after them: a reason holding one could show
// "exe.4pm" where the name is "mp4.exe".
bool IsDirectionControl(wxUniChar c)
{
    const auto code = c.GetValue();
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E)
           || (code >= 0x2066 && code <= 0x2069);
}

// Each direction control shown by its code, so that none can reorder what follows it.
wxString ShownFaithfully(const wxString& text)
{
    wxString shown;
    for (wxUniChar c : text) {
        if (IsDirectionControl(c))
            shown += wxString::Format(wxT("<U+%04X>"), static_cast<unsigned>(c.GetValue()));
        else
            shown += c;
    }
    return shown;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// What the user reads when the chosen folder is one the downloaders read their settings from.
wxString SettingsFolderText(const wxString& folder)
{
    // TRANSLATORS: %s is a folder, such as /home/ann/.config/yt-dlp.
    return wxString::Format(_("Please choose another folder: the downloader reads its settings from \"%s\", and a "
                              "download there could change them."),
                            Isolated(folder));
}

}  // namespace

wxString SystemErrorText(int errorCode) { return wxSysErrorMsgStr(static_cast<unsigned long>(errorCode)); }

wxString FolderFailureText(const platform::FolderFailure& failure)
{
    const bool relative = !wxIsAbsolutePath(failure.folder);
    const int code = failure.errorCode;
    const wxString reason = Isolated(SystemErrorText(code));
    const wxString folder = Isolated(failure.folder);
    using Kind = platform::FolderFailure::Kind;
    switch (failure.kind) {
    case Kind::TemporaryFolder:
        // TRANSLATORS: %1$s is a folder such as /tmp, %2$d the system's error number, %3$s the
        // system's text for it ("Permission denied").
        return wxString::Format(_("Could not make a private folder for the downloader in the temporary folder "
                                  "'%1$s' (error %2$d: %3$s)"),
                                folder, code, reason);
    case Kind::UnsafeTemporaryFolder:
        // TRANSLATORS: %s is a folder such as /tmp. TMPDIR is the name of a setting (an environment
        // variable): keep it as it is.
        return wxString::Format(_("The temporary folder '%s' is not safe to download through: other users may "
                                  "rename what is in it. Set TMPDIR to a folder that only you can change."),
                                folder);
    case Kind::DownloadFolder:
        if (relative)
            // TRANSLATORS: %1$s is a folder the user typed without its full path, taken from the
            // folder Brindlewood was started in; %2$d the system's error number, %3$s its text.
            return wxString::Format(_("Could not use the folder '%1$s' in the working folder (error %2$d: %3$s)"),
                                    folder, code, reason);
        // TRANSLATORS: %1$s is the folder the user chose, %2$d the system's error number, %3$s the
        // system's text for it ("Permission denied").
        return wxString::Format(_("Could not use the folder '%1$s' (error %2$d: %3$s)"), folder, code, reason);
    case Kind::SettingsFolder:
        return SettingsFolderText(failure.folder);
    case Kind::CodeFolder:
        // TRANSLATORS: %s is a folder the downloader (yt-dlp) takes code from, such as
        // /home/ann/.config/yt-dlp/plugins: its plugins, or Python's modules.
        return wxString::Format(_("Please choose another folder: the downloader runs code it finds in \"%s\", so a "
                                  "download there could make it run commands."),
                                Isolated(failure.folder));
    case Kind::SharedDownloadFolder:
        // TRANSLATORS: %s is the folder the user chose. Another user could put a link there under the
        // name of the file being downloaded, so that the download overwrites one of the user's files.
        return wxString::Format(_("Other users may change what is in the folder '%s': one of them could make the "
                                  "download overwrite any file of yours. Please choose a folder of your own, which "
                                  "only you can change."),
                                folder);
    case Kind::DescriptorsUnreachable:
        if (code == platform::ProgramRunsPrivileged)
            return _("The downloader cannot be given the folders Brindlewood holds open: Brindlewood runs with the "
                     "rights of another user or group (set-user-ID, set-group-ID or file capabilities), so your "
                     "other programs may not reach them. Please start Brindlewood as an ordinary program.");
        // TRANSLATORS: %s is the system's process folder, /proc. A PID namespace is a technical term
        // of Linux containers.
        return wxString::Format(_("The downloader cannot be given the folders Brindlewood holds open: the system's "
                                  "process folder '%s' does not show Brindlewood (it is missing, or it belongs to "
                                  "another PID namespace). Please start Brindlewood where /proc is mounted for its "
                                  "own processes."),
                                folder);
    case Kind::None:
        break;
    }
    return wxString();
}

wxString LeftBehindText(const platform::LeftBehind& left)
{
    if (left.errorCode == 0) {
        // TRANSLATORS: %1$s is a path inside the downloader's temporary working folder; %2$d is a
        // number of folders.
        return wxString::Format(_("Could not remove '%1$s', which the downloader left in its working folder: it "
                                  "lies more than %2$d folders deep. Please remove it yourself."),
                                Isolated(left.path), platform::DeepestFolderRemoved);
    }
    // TRANSLATORS: %1$s is a path inside the downloader's temporary working folder; %2$d is the
    // system's error number, %3$s its text ("Device or resource busy").
    return wxString::Format(_("Could not remove '%1$s', which the downloader left in its working folder (error "
                              "%2$d: %3$s). Please remove it yourself."),
                            Isolated(left.path), left.errorCode, Isolated(SystemErrorText(left.errorCode)));
}

wxString LaunchFailureText(const platform::LaunchFailure& failure)
{
    // TRANSLATORS: %1$s is a command as it was to be run, such as "xdg-open /home/ann/Videos"; %2$d
    // the system's error number, %3$s the system's text for it ("No such file or directory").
    return wxString::Format(_("Execution of command '%1$s' failed (error %2$d: %3$s)"), Isolated(failure.command),
                            failure.errorCode, Isolated(SystemErrorText(failure.errorCode)));
}

bool DownloaderFailed(const platform::ProcessOutcome& outcome)
{
    return outcome.started && !(outcome.exitedNormally && outcome.exitStatus == 0);
}

bool FailedForTheSystemsReason(const platform::ProcessOutcome& outcome)
{
    if (!DownloaderFailed(outcome))
        return false;
    const std::string reason = ReasonLine(outcome);
    // As Python words the system's errors on Linux and on Windows.
    static const char* const systemsReasons[] = {
        "[Errno 13]",
        "[Errno 17]",
        "[Errno 28]",
        "[Errno 30]",
        "[Errno 36]",
        "[Errno 122]",
        "[WinError 5]",
        "[WinError 80]",
        "[WinError 112]",
        "[WinError 183]",
        "[WinError 206]",
        "Permission denied",
        "File exists",
        "No space left",
        "Read-only file system",
        "File name too long",
        "Disk quota exceeded",
        // A folder removed meanwhile, a file where a folder should be, a link loop, a failing disk;
        // on Windows a drive that does not exist or a device's name such as CON.
        "[Errno 1]",
        "[Errno 2]",
        "[Errno 5]",
        "[Errno 20]",
        "[Errno 40]",
        "[WinError 3]",
        "Operation not permitted",
        "Input/output error",
        "Not a directory",
        "Too many levels of symbolic links",
    };
    for (const char* text : systemsReasons)
        if (reason.find(text) != std::string::npos)
            return true;
    const std::size_t setting = reason.find("config location ");
    return setting != std::string::npos && reason.find(" does not exist", setting) != std::string::npos;
}

bool NewerDownloaderMayHelp(const platform::ProcessOutcome& outcome)
{
    if (!DownloaderFailed(outcome) || FailedForTheSystemsReason(outcome))
        return false;
    const std::string reason = ReasonLine(outcome);
    // As yt-dlp and Python word them on Linux and on Windows: the network or the server answered, a
    // settings file would not parse ("yt-dlp: error: Unable to parse ..."), the locale's encoding
    // has no letter for the title.
    static const char* const reasonsNoReleaseMends[] = {
        "Connection refused",
        "[Errno 111]",
        "[WinError 10061]",
        "Name or service not known",
        "Temporary failure in name resolution",
        "getaddrinfo failed",
        "Network is unreachable",
        "No route to host",
        "HTTP Error 404",
        "HTTP Error 410",
        "No closing quotation",
        "No escaped character",
        "codec can't encode",
    };
    for (const char* text : reasonsNoReleaseMends)
        if (reason.find(text) != std::string::npos)
            return false;
    return true;
}

bool FailedForWantOfSpace(const platform::ProcessOutcome& outcome)
{
    if (!DownloaderFailed(outcome))
        return false;
    const std::string reason = ReasonLine(outcome);
    // As Python words them on Linux and on Windows.
    for (const char* text : {"[Errno 28]", "[Errno 122]", "[WinError 112]", "No space left", "Disk quota exceeded",
                             "not enough space on the disk"})
        if (reason.find(text) != std::string::npos)
            return true;
    return false;
}

void NameTheUsersFolder(platform::ProcessOutcome& outcome, const wxString& given, const wxString& folder)
{
    const std::string from(given.utf8_str()), to(folder.utf8_str());
    for (std::string* line : {&outcome.lastErrorLine, &outcome.lastStandardErrorLine})
        ReplaceAll(*line, from, to);
}

std::optional<wxString> DownloadFailureText(const platform::ProcessOutcome& outcome)
{
    if (!outcome.started) {
        const platform::FolderFailure& folderFailure = outcome.folderFailure;
        if (folderFailure.kind != platform::FolderFailure::Kind::None)
            return FolderFailureText(folderFailure);
        return LaunchFailureText(outcome.launchFailure);
    }
    if (!DownloaderFailed(outcome))
        return std::nullopt;
    const std::string reason = ReasonLine(outcome);
    if (reason.empty() && outcome.endUnknownBecause != 0) {
        // TRANSLATORS: %1$d is the system's error number, %2$s its text ("No child processes").
        return wxString::Format(_("Download failed: how the downloader ended could not be learned (error %1$d: %2$s)"),
                                outcome.endUnknownBecause, Isolated(SystemErrorText(outcome.endUnknownBecause)));
    }
    if (reason.empty())
        return FailureWithoutReasonText(outcome);
    // TRANSLATORS: %s is the downloader's own message, in English, such as "ERROR: Unsupported
    // URL: https://example.com".
    return wxString::Format(_("Download failed: %s"), Isolated(ShownFaithfully(DecodeOutputLine(reason))));
}

wxString DecodeOutputLine(const std::string& bytes)
{
    const Utf8Count count = CountUtf8(bytes);
    if (count.invalidBytes == 0)
        return wxString::FromUTF8(bytes.data(), bytes.size());
    // A line that holds no UTF-8 character beyond ASCII comes from a program that ignored
    // --encoding and wrote in the system's code page for programs (the ANSI code page on Windows,
    // the locale's elsewhere), or from a name in Latin-1: no byte of it is lost. In any other line a
    // stray byte is only that byte, and the rest stays as written.
    if (count.multiByteCharacters == 0) {
        const wxCSConv system(wxFONTENCODING_SYSTEM);
        if (system.IsOk())
            if (const wxString inCodePage(bytes.data(), system, bytes.size()); !inCodePage.empty())
                return inCodePage;
        return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    }
    return FromUtf8Replacing(bytes);
}
