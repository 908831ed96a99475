#include "ui/DownloadRequest.h"

#include <wx/filefn.h>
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

}  // namespace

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

wxString LaunchFailureText(const platform::LaunchFailure& failure)
{
    return wxString::Format(wxT("Execution of command '%s' failed (error %d: %s)"), failure.command,
                            failure.errorCode, wxSysErrorMsgStr(static_cast<unsigned long>(failure.errorCode)));
}

bool DownloaderFailed(const platform::ProcessOutcome& outcome)
{
    return outcome.started && !(outcome.exitedNormally && outcome.exitStatus == 0);
}

std::optional<wxString> DownloadFailureText(const platform::ProcessOutcome& outcome)
{
    if (!outcome.started)
        return LaunchFailureText(outcome.launchFailure);
    if (!DownloaderFailed(outcome))
        return std::nullopt;
    wxString reason;
    if (!outcome.lastErrorLine.empty())
        reason = DecodeOutputLine(outcome.lastErrorLine);
    else if (!outcome.lastStandardErrorLine.empty())
        reason = DecodeOutputLine(outcome.lastStandardErrorLine);
    else
        reason = ReasonWithoutDetails(outcome);
    return wxT("Download failed: ") + reason;
}

wxString DecodeOutputLine(const std::string& bytes)
{
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty() || bytes.empty())
        return text;
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}
