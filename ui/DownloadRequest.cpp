#include "ui/DownloadRequest.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace {

const wxChar TitleAndExtensionTemplate[] = wxT("%(title)s.%(ext)s");

// File systems allow 255 bytes a name. Besides the title it holds the extension and, while yt-dlp
// works, a format's ".f<id>", ".temp", ".part", ".ytdl" or a fragment's "-Frag<n>": 55 bytes leave
// room for them together. The cut never splits a character; the few characters yt-dlp replaces
// after cutting (such as '/' and ':') grow by two bytes each, and the room covers many of them.
const wxChar ByteLimitedTitleAndExtensionTemplate[] = wxT("%(title).200B.%(ext)s");

// Users type '/' on every system.
bool IsSeparator(wxUniChar c) { return c == wxT('/') || c == platform::PathSeparator; }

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

// The system's own text for an error, in the language the system speaks.
wxString SystemErrorText(int errorCode) { return wxSysErrorMsgStr(static_cast<unsigned long>(errorCode)); }

// The reason the downloader gave, as its last "ERROR:" line or else its last line of errors.
std::string ReasonLine(const platform::ProcessOutcome& outcome)
{
    return outcome.lastErrorLine.empty() ? outcome.lastStandardErrorLine : outcome.lastErrorLine;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

wxString TrimmedField(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    return trimmed;
}

std::optional<wxString> CheckDownloadInput(const wxString& folder, const wxString& address)
{
    if (folder.empty())
        return wxString(_("Please select folder to download"));
    if (address.length() <= 3)
        // TRANSLATORS: The address of the web page whose media is to be downloaded.
        return wxString(_("Please enter URL"));
    return std::nullopt;
}

wxString FileNameTemplate(const wxString& downloaderName)
{
    return downloaderName == wxT("yt-dlp") ? ByteLimitedTitleAndExtensionTemplate : TitleAndExtensionTemplate;
}

wxString OutputTemplate(const wxString& folder, const wxString& downloaderName)
{
    wxString escapedFolder = folder;
    escapedFolder.Replace(wxT("%"), wxT("%%"));
    return escapedFolder + platform::PathSeparator + FileNameTemplate(downloaderName);
}

std::vector<wxString> DownloaderArguments(const wxString& folder, const wxString& address,
                                          const wxString& downloaderName)
{
    // "--" ends the downloader's options, so that an address starting with a dash is still an address.
    return {wxT("-o"), OutputTemplate(folder, downloaderName), wxT("--"), address};
}

const wxChar LinkedFolderName[] = wxT("folder");

bool FolderNeedsLink(const wxString& folder) { return folder.Contains(wxT("$")) || !wxIsAbsolutePath(folder); }

std::optional<wxString> FolderWithHome(const wxString& folder, const wxString& home)
{
    const bool meansHome = folder.StartsWith(wxT("~")) && (folder.length() == 1 || IsSeparator(folder[1]));
    if (!meansHome)
        return folder;
    if (home.empty())
        return std::nullopt;
    if (folder.length() == 1)
        return home;
    wxString joined = home;
    while (!joined.empty() && IsSeparator(joined.Last()))
        joined.RemoveLast();
    return joined + folder.Mid(1);
}

wxString NoHomeFolderText()
{
    // TRANSLATORS: The user typed a folder starting with "~", which stands for the home folder.
    return _("Please type the whole folder: no home folder is known for \"~\"");
}

ConfigurationFileNames ConfigurationFileNamesOf(const wxString& downloaderName)
{
    const wxString inFolder = wxString(downloaderName) + platform::PathSeparator;
    if (downloaderName == wxT("yt-dlp")) {
        const std::vector<wxString> names{downloaderName + wxT(".conf"), inFolder + wxT("config"),
                                          inFolder + wxT("config.txt")};
        return {names, names};
    }
    return {{inFolder + wxT("config"), downloaderName + wxT(".conf")}, {downloaderName + wxT(".conf")}};
}

std::vector<wxString> ConfigurationOptions(const wxString& downloaderName, const ConfigurationFiles& files)
{
    if (downloaderName == wxT("yt-dlp")) {
        std::vector<wxString> options{wxT("--ignore-config")};
        for (const wxString& file : {files.user, files.system})
            if (!file.empty())
                options.insert(options.end(), {wxT("--config-locations"), file});
        return options;
    }
    // youtube-dl reads only the file named with --config-location, and takes only one.
    const wxString& file = files.user.empty() ? files.system : files.user;
    if (file.empty())
        return {wxT("--ignore-config")};
    return {wxT("--config-location"), file};
}

std::vector<wxString> DownloaderSettingsFolders(const std::vector<wxString>& configurationFolders)
{
    std::vector<wxString> folders;
    for (const wxString& folder : configurationFolders)
        folders.insert(folders.end(), {folder, folder + platform::PathSeparator + wxT("yt-dlp"),
                                       folder + platform::PathSeparator + wxT("youtube-dl")});
    return folders;
}

wxString SettingsFolderText(const wxString& folder)
{
    // TRANSLATORS: %s is a folder, such as /home/ann/.config/yt-dlp.
    return wxString::Format(_("Please choose another folder: the downloader reads its settings from \"%s\", and a "
                              "download there could change them."),
                            folder);
}

wxString FolderFailureText(const platform::FolderFailure& failure)
{
    const bool relative = !wxIsAbsolutePath(failure.folder);
    const int code = failure.errorCode;
    const wxString reason = SystemErrorText(code);
    using Kind = platform::FolderFailure::Kind;
    switch (failure.kind) {
    case Kind::TemporaryFolder:
        // TRANSLATORS: %1$s is a folder such as /tmp, %2$d the system's error number, %3$s the
        // system's text for it ("Permission denied").
        return wxString::Format(_("Could not make a private folder for the downloader in the temporary folder "
                                  "'%1$s' (error %2$d: %3$s)"),
                                failure.folder, code, reason);
    case Kind::UnsafeTemporaryFolder:
        // TRANSLATORS: %s is a folder such as /tmp. TMPDIR is the name of a setting (an environment
        // variable): keep it as it is.
        return wxString::Format(_("The temporary folder '%s' is not safe to download through: other users may "
                                  "rename what is in it. Set TMPDIR to a folder that only you can change."),
                                failure.folder);
    case Kind::DownloadFolder:
        if (relative)
            // TRANSLATORS: %1$s is a folder the user typed without its full path, taken from the
            // folder Brindlewood was started in; %2$d the system's error number, %3$s its text.
            return wxString::Format(_("Could not use the folder '%1$s' in the working folder (error %2$d: %3$s)"),
                                    failure.folder, code, reason);
        // TRANSLATORS: %1$s is the folder the user chose, %2$d the system's error number, %3$s the
        // system's text for it ("Permission denied").
        return wxString::Format(_("Could not use the folder '%1$s' (error %2$d: %3$s)"), failure.folder, code, reason);
    case Kind::None:
        break;
    }
    return wxString();
}

wxString LaunchFailureText(const platform::LaunchFailure& failure)
{
    // TRANSLATORS: %1$s is a command as it was to be run, such as "xdg-open /home/ann/Videos"; %2$d
    // the system's error number, %3$s the system's text for it ("No such file or directory").
    return wxString::Format(_("Execution of command '%1$s' failed (error %2$d: %3$s)"), failure.command,
                            failure.errorCode, SystemErrorText(failure.errorCode));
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
        "[Errno 13]",       "[Errno 17]",           "[Errno 28]",        "[Errno 30]",      "[Errno 36]",
        "[Errno 122]",      "[WinError 5]",         "[WinError 80]",     "[WinError 112]",  "[WinError 183]",
        "[WinError 206]",   "Permission denied",    "File exists",       "No space left",   "Read-only file system",
        "File name too long", "Disk quota exceeded",
    };
    for (const char* text : systemsReasons)
        if (reason.find(text) != std::string::npos)
            return true;
    const std::size_t setting = reason.find("config location ");
    return setting != std::string::npos && reason.find(" does not exist", setting) != std::string::npos;
}

void NameTheUsersFolder(platform::ProcessOutcome& outcome, const wxString& link, const wxString& folder)
{
    const std::string from(link.utf8_str()), to(folder.utf8_str());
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
    if (reason.empty())
        return FailureWithoutReasonText(outcome);
    // TRANSLATORS: %s is the downloader's own message, in English, such as "ERROR: Unsupported
    // URL: https://example.com".
    return wxString::Format(_("Download failed: %s"), DecodeOutputLine(reason));
}

wxString DecodeOutputLine(const std::string& bytes)
{
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty() || bytes.empty())
        return text;
    // A downloader that ignored --encoding wrote in the system's code page for programs: the ANSI
    // code page on Windows, the locale's elsewhere.
    const wxCSConv system(wxFONTENCODING_SYSTEM);
    if (system.IsOk())
        if (const wxString inCodePage(bytes.data(), system, bytes.size()); !inCodePage.empty())
            return inCodePage;
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}
