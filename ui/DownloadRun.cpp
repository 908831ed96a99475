#include "ui/DownloadRun.h"

#include "ui/DownloadRequest.h"
#include "ui/DownloaderAge.h"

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

// The download itself, with the folder reached through a link inside the private folder when it
// cannot be named in the template.
platform::ProcessOutcome RunInPrivateFolder(const platform::Downloader& downloader, std::vector<wxString> arguments,
                                            const wxString& folder, const wxString& address,
                                            platform::DownloaderStop& stop,
                                            std::optional<platform::LeftBehind>& leftBehind)
{
    platform::PrivateFolder workingFolder;
    if (!workingFolder.Made())
        return NotStarted(workingFolder.Failure());
    wxString templateFolder = platform::WholeFolder(folder);
    const bool linked = FolderNeedsLink(templateFolder);
    if (linked) {
        int linkError = 0;
        templateFolder = workingFolder.LinkTo(folder, LinkedFolderName, linkError);
        if (linkError)
            return NotStarted({platform::FolderFailure::Kind::DownloadFolder, folder, linkError});
    }
    for (wxString& argument : DownloaderArguments(templateFolder, address, downloader.name))
        arguments.push_back(std::move(argument));
    platform::ProcessOutcome outcome = platform::RunDownloader(downloader, arguments, workingFolder.Path(), stop);
    if (linked)
        NameTheUsersFolder(outcome, templateFolder, folder);
    leftBehind = workingFolder.Remove();
    return outcome;
}

}  // namespace

bool IsDownloaderSettingsFolder(const wxString& folder)
{
    std::vector<wxString> configurationFolders = platform::UserConfigurationFolders();
    for (const wxString& system : platform::SystemConfigurationFolders())
        configurationFolders.push_back(system);
    for (const wxString& settingsFolder : DownloaderSettingsFolders(configurationFolders))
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
    result.outcome = RunInPrivateFolder(downloader, options, folder, address, stop, result.leftBehind);

    // Only a failure that a newer downloader might mend pays for the question, which takes the
    // downloader as long to answer as it takes to start.
    if (DownloaderFailed(result.outcome) && !FailedForTheSystemsReason(result.outcome) && !stop.Requested()) {
        options.push_back(wxT("--version"));
        platform::PrivateFolder workingFolder;
        if (workingFolder.Made()) {
            result.printedVersion = platform::RunDownloader(downloader, options, workingFolder.Path(), stop).firstOutputLine;
            if (auto left = workingFolder.Remove(); left && !result.leftBehind)
                result.leftBehind = left;
        }
    }
    return result;
}

std::optional<wxString> DownloadFailureMessage(const DownloadResult& result, const wxDateTime& today)
{
    auto message = DownloadFailureText(result.outcome);
    if (message && result.downloaderName.empty())
        *message += wxT("\n") + platform::MissingDownloaderAdvice();
    else if (message) {
        if (const auto hint = OutdatedDownloaderHint(result.downloaderName, result.printedVersion, today))
            *message += wxT("\n") + *hint;
    }
    return message;
}
