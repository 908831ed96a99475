#include "ui/DownloadRun.h"

#include "platform/SharedFolders.h"
#include "ui/DownloadRequest.h"
#include "ui/DownloaderAge.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

#include <algorithm>

namespace {

wxString FirstFileFound(const std::vector<wxString>& folders, const std::vector<wxString>& names)
{
    for (const wxString& folder : folders)
        for (const wxString& name : names)
            if (const wxString path = folder + platform::PathSeparator + name; platform::IsFile(path))
                return path;
    return wxString();
}

platform::ProcessOutcome NotStarted(const wxString& command, int errorCode)
{
    platform::ProcessOutcome outcome;
    outcome.launchFailure = {command, errorCode};
    return outcome;
}

platform::ProcessOutcome NotStarted(const platform::FolderFailure& failure)
{
    platform::ProcessOutcome outcome;
    outcome.folderFailure = failure;
    return outcome;
}

std::vector<wxString> SettingsFolders()
{
    std::vector<wxString> configurationFolders = platform::UserConfigurationFolders();
    for (const wxString& system : platform::SystemConfigurationFolders())
        configurationFolders.push_back(system);
    return DownloaderSettingsFolders(configurationFolders);
}

// The folder's last name as the user gave it.
wxString GivenName(const wxString& folder)
{
    wxString name = folder;
    while (name.length() > 1 && (name.Last() == wxT('/') || name.Last() == platform::PathSeparator))
        name.RemoveLast();
    const std::size_t separator = name.find_last_of(wxString(wxT("/")) + platform::PathSeparator);
    return separator == wxString::npos ? name : name.Mid(separator + 1);
}

std::string ReadWholeFile(const wxString& path)
{
    std::string bytes;
    if (!wxFileExists(path))
        return bytes;
    wxFFile file(path, wxT("rb"));
    char buffer[4096];
    while (file.IsOpened() && !file.Eof()) {
        const std::size_t count = file.Read(buffer, sizeof buffer);
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    return bytes;
}

// The settings files a download may leave in its folder, each as it stands before the run: one
// that a run writes or replaces is the download's, one that stays as it was is the user's own.
struct SettingsFilesBefore {
    std::vector<wxString> names, identities;
};

SettingsFilesBefore NoteSettingsFiles(const platform::DownloadFolder& held, const wxString& folder)
{
    SettingsFilesBefore before;
    before.names = NamesReadAsSettings({GivenName(folder), held.Name()});
    for (const wxString& name : before.names)
        before.identities.push_back(held.Identity(name));
    return before;
}

// Renames each file the run left under a name the downloader reads as settings, so that no later
// run of any downloader reads it. yt-dlp lists what it downloaded (`listed`); for youtube-dl, which
// cannot, and where the list could not be written, every such name written during the run counts.
std::vector<RenamedSettingsFile> RenameSettingsFiles(const platform::DownloadFolder& held,
                                                     const SettingsFilesBefore& before,
                                                     const std::optional<std::vector<wxString>>& listed)
{
    const std::vector<wxString>& downloadedNames = listed ? *listed : before.names;
    std::vector<RenamedSettingsFile> renamed;
    for (std::size_t i = 0; i < before.names.size(); ++i) {
        const wxString& name = before.names[i];
        const bool downloaded = std::find(downloadedNames.begin(), downloadedNames.end(), name)
                                != downloadedNames.end();
        const wxString now = held.Identity(name);
        if (!downloaded || now.empty() || now == before.identities[i])
            continue;
        // A name that is taken is passed over; the rename itself never replaces one taken meanwhile.
        RenamedSettingsFile file{name, NameNotReadAsSettings(name, 1), 0};
        for (int attempt = 2; attempt <= 100 && !held.Identity(file.to).empty(); ++attempt)
            file.to = NameNotReadAsSettings(name, attempt);
        file.errorCode = held.Rename(name, file.to);
        renamed.push_back(file);
    }
    return renamed;
}

// yt-dlp writes the list only once a file has been moved into place, so a list that exists says a
// download went through; when writing it then failed for want of space, that failure is the
// program's own note's, in the private folder, not the download's.
bool OnlyTheListFailed(const platform::ProcessOutcome& outcome, const wxString& listFile)
{
    return DownloaderFailed(outcome) && FailedForWantOfSpace(outcome) && platform::IsFile(listFile);
}

// The download itself, into the folder as it was opened, never by its name again.
platform::ProcessOutcome RunInPrivateFolder(const platform::Downloader& downloader, std::vector<wxString> arguments,
                                            const wxString& address, platform::DownloaderStop& stop,
                                            DownloadResult& result)
{
    const wxString& folder = result.folder;
    platform::PrivateFolder workingFolder;
    if (!workingFolder.Made())
        return NotStarted(workingFolder.Failure());
    const platform::DownloadFolder held(folder);
    if (held.Error())
        return NotStarted({platform::FolderFailure::Kind::DownloadFolder, folder, held.Error()});
    if (held.IsOneOf(SettingsFolders()))
        return NotStarted({platform::FolderFailure::Kind::SettingsFolder, folder, 0});
    if (!platform::MayDownloadInto(held.Changers()))
        return NotStarted({platform::FolderFailure::Kind::SharedDownloadFolder, folder, 0});

    const SettingsFilesBefore settingsFiles = NoteSettingsFiles(held, folder);
    const wxString listFile = workingFolder.Path() + platform::PathSeparator + DownloadedFilesListName;
    for (wxString& option : DownloadedFilesOptions(downloader.name, listFile))
        arguments.push_back(std::move(option));
    for (wxString& argument : DownloaderArguments(held.TemplateFolder(), address, downloader.name))
        arguments.push_back(std::move(argument));
    platform::ProcessOutcome outcome = platform::RunDownloader(downloader, arguments, workingFolder.Path(), stop);
    // Named with the separator after it: "/proc/<pid>/fd/1" must not take "/proc/<pid>/fd/15" for its own.
    if (held.TemplateFolder() != platform::WholeFolder(folder)) {
        const bool endsInSeparator = folder.EndsWith(wxT("/")) || folder.EndsWith(wxString(platform::PathSeparator));
        NameTheUsersFolder(outcome, held.TemplateFolder() + platform::PathSeparator,
                           endsInSeparator ? folder : folder + platform::PathSeparator);
    }
    std::optional<std::vector<wxString>> listed;
    if (downloader.name == wxT("yt-dlp") && OnlyTheListFailed(outcome, listFile))
        result.fullFolder = workingFolder.Within();
    else if (downloader.name == wxT("yt-dlp"))
        listed = FilesListedIn(ReadWholeFile(listFile), held.TemplateFolder());
    result.renamedSettingsFiles = RenameSettingsFiles(held, settingsFiles, listed);
    result.landedIn = held.Path();
    result.leftBehind = workingFolder.Remove();
    return outcome;
}

}  // namespace

bool IsDownloaderSettingsFolder(const wxString& folder)
{
    for (const wxString& settingsFolder : SettingsFolders())
        if (platform::SameFolder(folder, settingsFolder))
            return true;
    return false;
}

DownloadResult RunDownload(const wxString& folder, const wxString& address, platform::DownloaderStop& stop)
{
    DownloadResult result;
    platform::Downloader downloader;
    platform::LaunchFailure notFound;
    if (!platform::FindDownloader(downloader, notFound)) {
        result.outcome = NotStarted(notFound.command, notFound.errorCode);
        return result;
    }
    result.downloaderName = downloader.name;

    const ConfigurationFileNames names = ConfigurationFileNamesOf(downloader.name);
    const ConfigurationFiles settings{FirstFileFound(platform::UserConfigurationFolders(), names.user),
                                      FirstFileFound(platform::SystemConfigurationFolders(), names.system)};
    std::vector<wxString> options = ConfigurationOptions(downloader.name, settings);
    for (wxString& option : platform::DownloaderOutputOptions())
        options.push_back(std::move(option));
    result.folder = folder;
    result.outcome = RunInPrivateFolder(downloader, options, address, stop, result);

    // Only a failure that a newer downloader might mend pays for the question, which takes the
    // downloader as long to answer as it takes to start.
    if (DownloaderFailed(result.outcome) && !FailedForTheSystemsReason(result.outcome) && !stop.Requested()) {
        options.push_back(wxT("--version"));
        platform::PrivateFolder workingFolder;
        if (workingFolder.Made()) {
            result.printedVersion = platform::RunDownloader(downloader, options, workingFolder.Path(), stop)
                                        .firstOutputLine;
            if (auto left = workingFolder.Remove(); left && !result.leftBehind)
                result.leftBehind = left;
        }
    }
    return result;
}

std::optional<wxString> DownloadFailureMessage(const DownloadResult& result, const wxDateTime& today)
{
    if (!result.fullFolder.empty())
        return std::nullopt;
    auto message = DownloadFailureText(result.outcome);
    if (message && result.downloaderName.empty())
        *message += wxT("\n") + platform::MissingDownloaderAdvice();
    else if (message) {
        if (const auto hint = OutdatedDownloaderHint(result.downloaderName, result.printedVersion, today))
            *message += wxT("\n") + *hint;
    }
    return message;
}

std::optional<wxString> RenamedSettingsFilesMessage(const DownloadResult& result)
{
    return RenamedSettingsFilesText(result.renamedSettingsFiles, result.folder);
}

wxString FolderLandedIn(const DownloadResult& result)
{
    return result.landedIn.empty() ? result.folder : result.landedIn;
}

std::vector<DownloadNote> DownloadNotesMessages(const DownloadResult& result)
{
    std::vector<DownloadNote> notes;
    const wxString folder = FolderLandedIn(result);
    if (!result.fullFolder.empty())
        notes.push_back({FullWorkingFolderText(folder, result.fullFolder), DownloadNote::Kind::Warning});
    if (DownloaderFailed(result.outcome) && result.fullFolder.empty())
        return notes;
    if (result.outcome.notes.formatsLeftUnmerged)
        notes.push_back(
            {UnmergedFormatsText(folder) + wxT("\n") + platform::MissingFfmpegAdvice(), DownloadNote::Kind::Warning});
    if (result.outcome.notes.alreadyDownloaded)
        notes.push_back({AlreadyDownloadedText(folder), DownloadNote::Kind::Information});
    return notes;
}
