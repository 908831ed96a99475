#include "ui/DownloadRequest.h"

#include "platform/Utf8Text.h"
#include "ui/MessageText.h"

#include <wx/arrstr.h>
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

// Characters that change the direction of the text after them: a reason holding one could show
// "exe.4pm" where the name is "mp4.exe".
bool IsDirectionControl(wxUniChar c)
{
    const auto code = c.GetValue();
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E)
           || (code >= 0x2066 && code <= 0x2069);
}

// Unicode's format characters (category Cf): invisible, and never meant at a field's ends.
bool IsFormatCharacter(wxUniChar c)
{
    const auto code = c.GetValue();
    return code == 0x00AD || (code >= 0x0600 && code <= 0x0605) || code == 0x061C || code == 0x06DD || code == 0x070F
           || code == 0x08E2 || code == 0x180E || (code >= 0x200B && code <= 0x200F)
           || (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x2064)
           || (code >= 0x2066 && code <= 0x206F) || code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB)
           || code == 0x110BD || code == 0x110CD || (code >= 0x13430 && code <= 0x13438)
           || (code >= 0x1BCA0 && code <= 0x1BCA3) || (code >= 0x1D173 && code <= 0x1D17A) || code == 0xE0001
           || (code >= 0xE0020 && code <= 0xE007F);
}

// Where text is UTF-16, a character outside the basic plane is two units; the format characters
// there are looked for by the pair.
wxUniChar CharacterAt(const wxString& text, std::size_t at, std::size_t& units)
{
    units = 1;
    const auto first = text[at].GetValue();
    if (sizeof(wchar_t) == 2 && first >= 0xD800 && first <= 0xDBFF && at + 1 < text.length()) {
        const auto second = text[at + 1].GetValue();
        if (second >= 0xDC00 && second <= 0xDFFF) {
            units = 2;
            return wxUniChar(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        }
    }
    return text[at];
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

}  // namespace

wxString TrimmedField(const wxString& text)
{
    auto isInvisible = [](wxUniChar c) {
        return (c.GetValue() < 0x10000 && wxIsspace(static_cast<wxChar>(c.GetValue()))) || IsFormatCharacter(c);
    };
    std::size_t start = 0, units = 1;
    while (start < text.length() && isInvisible(CharacterAt(text, start, units)))
        start += units;
    std::size_t end = text.length();
    while (end > start) {
        // The last character: one unit, or a pair that ends here.
        std::size_t at = end - 1;
        if (at > start && text[at].GetValue() >= 0xDC00 && text[at].GetValue() <= 0xDFFF)
            at = end - 2;
        if (!isInvisible(CharacterAt(text, at, units)) || at + units != end)
            break;
        end = at;
    }
    return text.substr(start, end - start);
}

std::optional<wxString> CheckDownloadInput(const wxString& folder, const wxString& address)
{
    if (folder.empty())
        return wxString(_("Please select folder to download"));
    if (address.length() <= 3)
        // TRANSLATORS: The address of the web page whose media is to be downloaded.
        return wxString(_("Please enter URL"));
    if (address.find_first_of(wxT("\r\n")) != wxString::npos)
        // TRANSLATORS: The URL field holds several lines, such as two addresses pasted one per line.
        return wxString(_("Please enter one address at a time: the URL field holds more than one line."));
    return std::nullopt;
}

wxString FirstLineOfPaste(const wxString& pasted)
{
    for (const wxString& line : wxSplit(pasted, wxT('\n'), wxT('\0'))) {
        wxString kept = line;
        if (kept.EndsWith(wxT("\r")))
            kept.RemoveLast();
        if (!TrimmedField(kept).empty())
            return kept;
    }
    return wxString();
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

const wxChar DownloadedFilesListName[] = wxT("downloaded files");

std::vector<wxString> DownloadedFilesOptions(const wxString& downloaderName, const wxString& listFile)
{
    if (downloaderName != wxT("yt-dlp"))
        return {};
    // The file's name is an output template too: its '%' are doubled to stay literal.
    wxString escaped = listFile;
    escaped.Replace(wxT("%"), wxT("%%"));
    return {wxT("--print-to-file"), wxT("after_move:filepath"), escaped};
}

std::vector<wxString> FilesListedIn(const std::string& printed, const wxString& folder)
{
    std::vector<wxString> names;
    const wxString prefix = folder + platform::PathSeparator;
    // The downloader writes names without line breaks: it takes them out of titles.
    for (const wxString& line : wxSplit(wxString::FromUTF8(printed.data(), printed.size()), wxT('\n'), wxT('\0'))) {
        wxString name;
        if (line.StartsWith(prefix, &name) && !name.empty() && name.find_first_of(wxT("/\\")) == wxString::npos)
            names.push_back(name);
    }
    return names;
}

std::vector<wxString> NamesReadAsSettings(const std::vector<wxString>& folderNames)
{
    std::vector<wxString> names{wxT("yt-dlp.conf"), wxT("yt-dlp.conf.txt")};
    for (const wxString& folderName : folderNames) {
        if (folderName == wxT("yt-dlp") || folderName == wxT(".yt-dlp")) {
            names.insert(names.end(), {wxT("config"), wxT("config.txt")});
            break;
        }
    }
    return names;
}

wxString NameNotReadAsSettings(const wxString& name, int attempt)
{
    const std::size_t dot = name.rfind(wxT('.'));
    const bool hasExtension = dot != wxString::npos && dot != 0;
    const wxString stem = hasExtension ? name.Left(dot) : name;
    const wxString extension = hasExtension ? name.Mid(dot) : wxString();
    if (attempt <= 1)
        // TRANSLATORS: the new name of a downloaded file renamed so that the downloader never reads
        // it as its settings: %1$s is the old name without its extension, %2$s the extension with its
        // dot (".conf"), which must stay last.
        return wxString::Format(_("%1$s (downloaded)%2$s"), stem, extension);
    // TRANSLATORS: as "%1$s (downloaded)%2$s", when that name is taken: %2$d counts the attempts
    // (2, 3, ...), and %3$s is the extension, which must stay last.
    return wxString::Format(_("%1$s (downloaded %2$d)%3$s"), stem, attempt, extension);
}

std::optional<wxString> RenamedSettingsFilesText(const std::vector<RenamedSettingsFile>& files, const wxString& folder)
{
    if (files.empty())
        return std::nullopt;
    wxString text;
    for (const RenamedSettingsFile& file : files) {
        if (!text.empty())
            text += wxT("\n");
        if (file.errorCode == 0)
            // TRANSLATORS: %1$s is a file's name, %2$s the folder it was downloaded into, %3$s its
            // new name.
            text += wxString::Format(_("The downloaded file \"%1$s\" in \"%2$s\" was renamed to \"%3$s\": yt-dlp "
                                       "reads a file of that name as its settings, and would run the commands in it."),
                                     Isolated(file.from), Isolated(folder), Isolated(file.to));
        else
            // TRANSLATORS: %1$s is a file's name, %2$s the folder it was downloaded into, %3$d the
            // system's error number and %4$s its text ("Permission denied").
            text += wxString::Format(_("The downloaded file \"%1$s\" in \"%2$s\" could not be renamed (error %3$d: "
                                       "%4$s). yt-dlp reads a file of that name as its settings, and would run the "
                                       "commands in it: please rename or remove it."),
                                     Isolated(file.from), Isolated(folder), file.errorCode,
                                     Isolated(SystemErrorText(file.errorCode)));
    }
    return text;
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
                            Isolated(folder));
}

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

wxString UnmergedFormatsText(const wxString& folder)
{
    // TRANSLATORS: %s is the download folder. ffmpeg is the name of a program.
    return wxString::Format(_("The video and its sound were downloaded into \"%s\" as two separate files: ffmpeg, "
                              "which joins them, is not installed."),
                            Isolated(folder));
}

wxString AlreadyDownloadedText(const wxString& folder)
{
    // TRANSLATORS: %s is the download folder.
    return wxString::Format(_("The file was in \"%s\" already, so it was not downloaded again."), Isolated(folder));
}

wxString FullWorkingFolderText(const wxString& folder, const wxString& fullFolder)
{
    // TRANSLATORS: %1$s is the download folder, %2$s a folder such as /run/user/1000 where
    // Brindlewood keeps its own working files.
    return wxString::Format(_("The download into \"%1$s\" has finished, but Brindlewood could not write down which "
                              "files it downloaded: the folder \"%2$s\" is full. Please make room there."),
                            Isolated(folder), Isolated(fullFolder));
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
