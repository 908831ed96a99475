#include "ui/DownloadRun.h"

#include "platform/SharedFolders.h"
#include "ui/Characters.h"
#include "ui/CodeFolders.h"
#include "ui/DownloaderAge.h"
#include "ui/DownloaderArguments.h"
#include "ui/FailureTexts.h"
#include "ui/NewerDownloaderAdvice.h"
#include "ui/NoteTexts.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

#include <algorithm>

namespace {

// Folder order outranks name order: with folders A, B and names x, y it tries A/x, A/y, B/x, B/y.
// An empty result means that none exists.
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

std::vector<wxString> ConfigurationFolders()
{
    std::vector<wxString> configurationFolders = platform::UserConfigurationFolders();
    for (const wxString& system : platform::SystemConfigurationFolders())
        configurationFolders.push_back(system);
    return configurationFolders;
}

std::vector<wxString> SettingsFolders() { return DownloaderSettingsFolders(ConfigurationFolders()); }

// `downloaderPath` empty while no downloader has been found.
std::vector<wxString> PluginFolders(const wxString& downloaderPath)
{
    const std::size_t separator = LastSeparator(downloaderPath);
    const wxString downloaderFolder = separator == wxString::npos ? wxString() : downloaderPath.Left(separator);
    return DownloaderPluginFolders(ConfigurationFolders(), platform::HomeFolder(), downloaderFolder);
}

// By name, before the folder is opened.
bool IsOneOf(const wxString& folder, const std::vector<wxString>& folders)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&folder](const wxString& other) { return platform::SameFolder(folder, other); });
}

bool IsDownloaderCodeFolder(const wxString& folder)
{
    return PassesThroughACodeFolder(folder) || IsOneOf(folder, PluginFolders(wxString()));
}

std::string ReadWholeFile(const wxString& path)
{
    std::string bytes;
    // A missing file counts as an empty one. Testing first also keeps wxFFile from logging an
    // error to the user when it cannot open the file.
    if (!wxFileExists(path))
        return bytes;
    wxFFile file(path, wxT("rb"));
    char buffer[4096];
    while (file.IsOpened() && !file.Eof()) {
        const std::size_t count = file.Read(buffer, sizeof buffer);
        // Eof() turns true only after a read has met the end, so a 4096-byte file takes a second,
        // empty read. The zero count also ends the loop after a read error, when Eof() would stay
        // false.
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    return bytes;
}

// yt-dlp writes the list only once a file has been moved into place, so a list that exists says a
// download went through; when writing it then failed for want of space, that failure is the
// program's own note's, in the private folder, not the download's.
bool OnlyTheListFailed(const platform::ProcessOutcome& outcome, const wxString& listFile)
{
    return DownloaderFailed(outcome) && FailedForWantOfSpace(outcome) && platform::IsFile(listFile);
}

// The download itself, into the folder as it was opened, never by its name again.
void RunInPrivateFolder(const platform::Downloader& downloader, std::vector<wxString> arguments, const wxString& folder,
                        const wxString& address, platform::DownloaderStop& stop, DownloadResult& result)
{
    const auto refuse = [&result](const platform::FolderFailure& failure) { result.outcome = NotStarted(failure); };
    platform::PrivateFolder workingFolder;
    if (!workingFolder.Made())
        return refuse(workingFolder.Failure());
    const platform::DownloadFolder held(folder);
    using Kind = platform::FolderFailure::Kind;
    if (held.Error())
        return refuse({Kind::DownloadFolder, folder, held.Error()});
    if (held.IsOneOf(SettingsFolders()))
        return refuse({Kind::SettingsFolder, folder, 0});
    if (held.IsOneOf(PluginFolders(downloader.path)) || PassesThroughACodeFolder(held.Path()))
        return refuse({Kind::CodeFolder, folder, 0});
    if (!platform::MayDownloadInto(held.Changers()))
        return refuse({Kind::SharedDownloadFolder, folder, 0});

    const platform::DownloaderDialect& dialect = downloader.dialect;
    const SettingsFilesBefore settingsFiles = NoteSettingsFiles(held, folder);
    const wxString listFile = workingFolder.Path() + platform::PathSeparator + DownloadedFilesListName;
    for (wxString& option : DownloadedFilesOptions(dialect, listFile))
        arguments.push_back(std::move(option));
    for (wxString& argument : DownloaderArguments(held.TemplateFolder(), address, dialect))
        arguments.push_back(std::move(argument));
    result.outcome = platform::RunDownloader(downloader, arguments, workingFolder.Path(), stop);
    // Named with the separator after it: "/proc/<pid>/fd/1" must not take "/proc/<pid>/fd/15" for its own.
    if (held.TemplateFolder() != platform::WholeFolder(folder))
        NameTheUsersFolder(result.outcome, held.TemplateFolder() + platform::PathSeparator,
                           EndsInSeparator(folder) ? folder : folder + platform::PathSeparator);
    std::optional<std::vector<wxString>> listed;
    if (dialect.printsFilesWritten && OnlyTheListFailed(result.outcome, listFile))
        result.fullFolder = workingFolder.Within();
    else if (dialect.printsFilesWritten)
        listed = FilesListedIn(ReadWholeFile(listFile), held.TemplateFolder());
    result.renamedSettingsFiles = RenameSettingsFiles(held, settingsFiles, listed);
    result.landedIn = held.Path();
    result.leftBehind = workingFolder.Remove();
}

}  // namespace

bool IsDownloaderSettingsFolder(const wxString& folder) { return IsOneOf(folder, SettingsFolders()); }

DownloadResult RunDownload(const wxString& folder, const wxString& address, platform::DownloaderStop& stop)
{
    DownloadResult result;
    if (IsDownloaderSettingsFolder(folder)) {
        result.outcome = NotStarted({platform::FolderFailure::Kind::SettingsFolder, folder, 0});
        return result;
    }
    if (IsDownloaderCodeFolder(folder)) {
        result.outcome = NotStarted({platform::FolderFailure::Kind::CodeFolder, folder, 0});
        return result;
    }
    platform::Downloader downloader;
    platform::LaunchFailure notFound;
    if (!platform::FindDownloader(downloader, notFound)) {
        result.outcome = NotStarted(notFound.command, notFound.errorCode);
        return result;
    }
    result.downloaderName = downloader.name;

    const platform::DownloaderDialect& dialect = downloader.dialect;
    const ConfigurationFiles settings{FirstFileFound(platform::UserConfigurationFolders(), dialect.userSettingsNames),
                                      FirstFileFound(platform::SystemConfigurationFolders(),
                                                     dialect.systemSettingsNames)};
    result.settingsFile = settings.user;
    if (const auto folders = platform::UserConfigurationFolders(); settings.user.empty() && !folders.empty())
        result.settingsFile = folders.front() + platform::PathSeparator + downloader.name + platform::PathSeparator
                              + wxT("config");
    std::vector<wxString> options = ConfigurationOptions(dialect, settings);
    options.insert(options.end(), dialect.utf8OutputOptions.begin(), dialect.utf8OutputOptions.end());
    RunInPrivateFolder(downloader, options, folder, address, stop, result);

    // Only a failure that a newer downloader might mend pays for the question, which takes the
    // downloader as long to answer as it takes to start.
    if (NewerDownloaderMayHelp(result.outcome) && !stop.Requested()) {
        options.push_back(wxT("--version"));
        platform::PrivateFolder workingFolder;
        if (workingFolder.Made()) {
            result.printedVersion = platform::RunDownloader(downloader, options, workingFolder.Path(), stop)
                                        .firstOutputLine;
            if (auto left = workingFolder.Remove(); left && !result.leftBehind)
                result.leftBehind = left;
        }
        result.install = platform::HowDownloaderWasInstalled(downloader);
    }
    return result;
}

std::optional<wxString> DownloadFailureMessage(const DownloadResult& result, const wxDateTime& today)
{
    if (!result.fullFolder.empty())
        return std::nullopt;
    auto message = DownloadFailureText(result.outcome);
    // A folder refused by its name was refused before any downloader was looked for.
    const bool noDownloader = result.downloaderName.empty()
                              && result.outcome.folderFailure.kind == platform::FolderFailure::Kind::None;
    if (message && noDownloader)
        *message += wxT("\n") + platform::MissingDownloaderAdvice();
    else if (message) {
        if (const auto hint = OutdatedDownloaderHint(result.downloaderName, result.printedVersion, today)) {
            *message += wxT("\n") + *hint;
            // youtube-dl's way forward is yt-dlp, which the line itself names.
            if (const auto advice = result.install && result.downloaderName == wxT("yt-dlp")
                                        ? NewerDownloaderAdvice(*result.install)
                                        : std::nullopt)
                *message += wxT("\n") + *advice;
        }
        if (result.outcome.notes.javaScriptRuntimeMissing)
            *message += wxT("\n") + platform::MissingJavaScriptRuntimeAdvice(result.settingsFile);
    }
    return message;
}

std::optional<wxString> RenamedSettingsFilesMessage(const DownloadResult& result, const wxString& folder)
{
    return RenamedSettingsFilesText(result.renamedSettingsFiles, folder);
}

wxString FolderLandedIn(const DownloadResult& result, const wxString& folder)
{
    return result.landedIn.empty() ? folder : result.landedIn;
}

std::vector<DownloadNote> DownloadNotesMessages(const DownloadResult& result, const wxString& folder)
{
    std::vector<DownloadNote> notes;
    const wxString landedIn = FolderLandedIn(result, folder);
    if (!result.fullFolder.empty())
        notes.push_back({FullWorkingFolderText(landedIn, result.fullFolder), DownloadNote::Kind::Warning});
    if (DownloaderFailed(result.outcome) && result.fullFolder.empty())
        return notes;
    if (result.outcome.notes.formatsLeftUnmerged)
        notes.push_back(
            {UnmergedFormatsText(landedIn) + wxT("\n") + platform::MissingFfmpegAdvice(), DownloadNote::Kind::Warning});
    if (result.outcome.notes.javaScriptRuntimeMissing)
        notes.push_back({platform::MissingJavaScriptRuntimeAdvice(result.settingsFile), DownloadNote::Kind::Warning});
    if (result.outcome.notes.alreadyDownloaded)
        notes.push_back({AlreadyDownloadedText(landedIn), DownloadNote::Kind::Information});
    return notes;
}
