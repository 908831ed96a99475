#include "ui/DownloadRun.h"

#include "ui/DownloadRequest.h"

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

}  // namespace

platform::ProcessOutcome RunDownload(const wxString& folder, const wxString& address, platform::DownloaderStop& stop)
{
    platform::Downloader downloader;
    platform::LaunchFailure notFound;
    if (!platform::FindDownloader(downloader, notFound))
        return NotStarted(notFound.command, notFound.errorCode);

    const ConfigurationFileNames names = ConfigurationFileNamesOf(downloader.name);
    const ConfigurationFiles settings{FirstFileFound(platform::UserConfigurationFolders(), names.user),
                                      FirstFileFound(platform::SystemConfigurationFolders(), names.system)};

    platform::PrivateFolder workingFolder;
    if (workingFolder.Error())
        return NotStarted(downloader.path, workingFolder.Error());
    wxString templateFolder = folder;
    if (FolderNeedsLink(folder)) {
        int linkError = 0;
        templateFolder = workingFolder.LinkTo(folder, LinkedFolderName, linkError);
        if (linkError)
            return NotStarted(downloader.path, linkError);
    }

    std::vector<wxString> arguments = ConfigurationOptions(downloader.name, settings);
    for (wxString& argument : DownloaderArguments(templateFolder, address, downloader.name))
        arguments.push_back(std::move(argument));
    return platform::RunDownloader(downloader, arguments, workingFolder.Path(), stop);
}
