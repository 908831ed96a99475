#include "ui/DownloadRequest.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

const wxChar TitleAndExtensionTemplate[] = wxT("%(title)s.%(ext)s");

// File systems allow 255 bytes a name. Besides the title it holds the extension and, while yt-dlp
// works, a format's ".f<id>", ".temp", ".part", ".ytdl" or a fragment's "-Frag<n>": 55 bytes leave
// room for them together. The cut never splits a character; the few characters yt-dlp replaces
// after cutting (such as '/' and ':') grow by two bytes each, and the room covers many of them.
const wxChar ByteLimitedTitleAndExtensionTemplate[] = wxT("%(title).200B.%(ext)s");

// Users type '/' on every system.
bool IsSeparator(wxUniChar c) { return c == wxT('/') || c == platform::PathSeparator; }

wxString SystemErrorText(int errorCode)
{
    return wxString::Format(wxT("error %d: %s"), errorCode, wxSysErrorMsgStr(static_cast<unsigned long>(errorCode)));
}

wxString ReasonWithoutDetails(const platform::ProcessOutcome& outcome)
{
    // A negative status is a Windows status code such as 0xC0000135 (a DLL not found), which is
    // looked up, and only known, in hexadecimal.
    if (outcome.exitedNormally && outcome.exitStatus < 0)
        return wxString::Format(wxT("the downloader ended with exit status 0x%08X"),
                                static_cast<unsigned int>(outcome.exitStatus));
    if (outcome.exitedNormally)
        return wxString::Format(wxT("the downloader ended with exit status %d"), outcome.exitStatus);
    return wxString::Format(wxT("the downloader was stopped by signal %d"), outcome.signalNumber);
}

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
        return wxString(wxT("Please select folder to download"));
    if (address.length() <= 3)
        return wxString(wxT("Please enter URL"));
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

wxString NoHomeFolderText() { return wxT("Please type the whole folder: no home folder is known for \"~\""); }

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
    return wxString::Format(wxT("Please choose another folder: the downloader reads its settings from \"%s\", ")
                                wxT("and a download there could change them."),
                            folder);
}

wxString FolderFailureText(const platform::FolderFailure& failure)
{
    const bool relative = !wxIsAbsolutePath(failure.folder);
    using Kind = platform::FolderFailure::Kind;
    switch (failure.kind) {
    case Kind::TemporaryFolder:
        return wxString::Format(wxT("Could not make a private folder for the downloader in the temporary folder ")
                                    wxT("'%s' (%s)"),
                                failure.folder, SystemErrorText(failure.errorCode));
    case Kind::UnsafeTemporaryFolder:
        return wxString::Format(wxT("The temporary folder '%s' is not safe to download through: other users may ")
                                    wxT("rename what is in it. Set TMPDIR to a folder that only you can change."),
                                failure.folder);
    case Kind::DownloadFolder:
        return wxString::Format(relative ? wxT("Could not use the folder '%s' in the working folder (%s)")
                                         : wxT("Could not use the folder '%s' (%s)"),
                                failure.folder, SystemErrorText(failure.errorCode));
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
                                left.path, platform::DeepestFolderRemoved);
    }
    // TRANSLATORS: %1$s is a path inside the downloader's temporary working folder; %2$s is the
    // system's reason, such as "error 16: Device or resource busy".
    return wxString::Format(_("Could not remove '%1$s', which the downloader left in its working folder (%2$s). "
                              "Please remove it yourself."),
                            left.path, SystemErrorText(left.errorCode));
}

wxString LaunchFailureText(const platform::LaunchFailure& failure)
{
    return wxString::Format(wxT("Execution of command '%s' failed (%s)"), failure.command,
                            SystemErrorText(failure.errorCode));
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
    if (reason.empty() && outcome.endUnknownBecause != 0) {
        // TRANSLATORS: %s is the system's reason, such as "error 10: No child processes".
        return wxString::Format(_("Download failed: how the downloader ended could not be learned (%s)"),
                                SystemErrorText(outcome.endUnknownBecause));
    }
    return wxT("Download failed: ") + (reason.empty() ? ReasonWithoutDetails(outcome) : DecodeOutputLine(reason));
}

wxString DecodeOutputLine(const std::string& bytes)
{
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty() || bytes.empty())
        return text;
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}
