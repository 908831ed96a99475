// One download's run against a stand-in downloader: where it runs, which settings it may read, and
// how a folder it cannot be given by name reaches it.
#include "ui/DownloadRun.h"
#include "support/ScopedEnvironment.h"
#include "support/StandIns.h"
#include "support/WxText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

// Each call gets its own stop that nobody requests, and only the outcome is kept. Tests that look
// at renamed files, the printed version or a requested stop call RunDownload themselves.
platform::ProcessOutcome Download(const std::string& folder, const std::string& address = "abcd")
{
    platform::DownloaderStop stop;
    return RunDownload(W(folder), W(address), stop).outcome;
}

// yt-dlp, and only yt-dlp, gets the title cut to what a file name can hold.
std::vector<std::string> Template(const std::string& folder, const std::string& downloader = "youtube-dl")
{
    // The B makes yt-dlp count 200 bytes, not characters, so a title in a multi-byte script is cut
    // by the size it takes on disk.
    const std::string name = downloader == "yt-dlp" ? "%(title).200B.%(ext)s" : "%(title)s.%(ext)s";
    // "--" ends the options, so an address that starts with a dash is not read as one. "abcd" has
    // to stay the same as the default address of Download, or every comparison built on this list
    // fails.
    return {"-o", folder + "/" + name, "--", "abcd"};
}

// Order matters to the callers: the settings options come first and the template last, and the
// lists are compared element by element. The first list is a copy, so the caller's own stays as it
// was.
std::vector<std::string> Concatenated(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(RunDownload, RunsTheDownloaderInAFreshPrivateFolderRemovedAfterwards)
{
    StandIns standIns;
    TempDir chosen;
    ASSERT_TRUE(Download(chosen.Path()).started);
    const std::string ranIn = standIns.DownloaderFolder();
    EXPECT_NE(ranIn, std::filesystem::current_path().string());
    // The canonical path is compared because a link in the temporary path would make one folder
    // look like two.
    EXPECT_NE(ranIn, std::filesystem::canonical(chosen.Path()).string());
    // The list has one element, the owner-only mode. Anything left in the folder would add to it
    // and fail the comparison.
    EXPECT_EQ(standIns.DownloaderFolderListing(), std::vector<std::string>{"700"}) << "only its own, and empty";
    EXPECT_FALSE(std::filesystem::exists(ranIn)) << "removed after the run";
    // The descriptor part of the path can differ from run to run, so it is compared as "<held>".
    EXPECT_EQ(WithHeldFolder(standIns.DownloaderArguments()), Concatenated({"--ignore-config"}, Template("<held>")));
}

// No folder reaches the downloader by its name, which could be turned elsewhere once checked, or
// be read as the downloader's own syntax: each is made, opened, and named by this program's
// descriptor, and no link is left for it.
TEST(RunDownload, HandsEveryFolderOverByTheDescriptorItHolds)
{
    StandIns standIns;
    TempDir root;
    // The relative case needs a known starting point: "relative/100%" has to be made below root,
    // not wherever the tests were started.
    WorkingFolder inRoot(root.Path());
    // '$' and '%' mean something in an output template, and one folder is relative. The plain
    // folder is here to show that it is handed over the same way, not by name.
    for (const std::string& folder :
         {root.Path() + "/$HOME/${PATH}", std::string("relative/100%"), root.Path() + "/plain"}) {
        SCOPED_TRACE(folder);
        standIns.WriteFileThroughTheTemplate("written.mp4");
        ASSERT_TRUE(Download(folder).started);
        EXPECT_EQ(WithHeldFolder(standIns.DownloaderArguments()),
                  Concatenated({"--ignore-config"}, Template("<held>")));
        EXPECT_EQ(standIns.DownloaderFolderListing(), std::vector<std::string>{"700"})
            << "no link in the private folder";
        // The relative folder is turned back into a full path, so "relative/100%" is looked for at
        // root + "/relative/100%". None of the folders is empty, which folder[0] relies on.
        const std::string made = folder[0] == '/' ? folder : root.Path() + "/" + folder;
        // Reading through the ordinary name shows that the descriptor led to the very folder the
        // user asked for, with '$' and '%' taken literally.
        EXPECT_EQ(ReadWholeFile(made + "/written.mp4"), "landed");
    }
}

// The folder is checked as it was opened: a name that leads somewhere else once it is made (a link
// past a missing part and "..") cannot take a download into a settings folder.
TEST(RunDownload, RefusesAFolderThatTurnsOutToBeASettingsFolderOnceOpened)
{
    StandIns standIns;
    TempDir root;
    std::filesystem::create_directories(standIns.ConfigFolder() + "/yt-dlp");
    std::filesystem::create_directory_symlink(standIns.ConfigFolder() + "/yt-dlp", root.Path() + "/lnk2");
    // Read as text, "nonexist/.." and "lnk2/.." cancel out and leave root. Once nonexist exists
    // the system follows lnk2 into the yt-dlp settings folder, and the last ".." then climbs to
    // the configuration folder itself, not to root.
    const std::string folder = root.Path() + "/nonexist/../lnk2/..";
    EXPECT_FALSE(IsDownloaderSettingsFolder(W(folder))) << "by name it looks like another folder";
    const platform::ProcessOutcome outcome = Download(folder);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.folderFailure.kind, platform::FolderFailure::Kind::SettingsFolder);
    // The failure carries the folder as the user gave it, not the place it led to.
    EXPECT_EQ(outcome.folderFailure.folder, W(folder));
    EXPECT_FALSE(standIns.DownloaderRan());
}

// A folder named as one the downloaders read settings from is refused before anything is looked for
// or made: a missing one is not made, and where there is no downloader the refusal is all the user
// reads, as where there is one.
TEST(RunDownload, RefusesASettingsFolderByItsNameBeforeAnythingElse)
{
    for (const bool withDownloader : {true, false}) {
        SCOPED_TRACE(withDownloader ? "with a downloader" : "without one");
        StandIns::Setup setup;
        setup.downloader = withDownloader;
        setup.pathAfter = "";
        StandIns standIns(setup);
        const std::string folder = standIns.ConfigFolder() + "/youtube-dl";
        platform::DownloaderStop stop;
        const DownloadResult result = RunDownload(W(folder), W("abcd"), stop);
        EXPECT_FALSE(result.outcome.started);
        EXPECT_EQ(result.outcome.folderFailure.kind, platform::FolderFailure::Kind::SettingsFolder);
        EXPECT_EQ(result.outcome.folderFailure.folder, W(folder));
        EXPECT_FALSE(std::filesystem::exists(folder)) << "not made";
        EXPECT_FALSE(standIns.DownloaderRan());
        EXPECT_EQ(DownloadFailureMessage(result, wxDateTime::Today()).value_or("<none>"),
                  W("Please choose another folder: the downloader reads its settings from \"" + folder
                    + "\", and a download there could change them."));
    }
}

// The downloader's plugin folders and Python's package folders, by their names or by where a
// link leads once opened: refused before the downloader runs, a missing one not made.
TEST(RunDownload, RefusesAFolderTheDownloaderTakesCodeFrom)
{
    StandIns standIns;
    TempDir root;
    const std::string plugins = standIns.ConfigFolder() + "/yt-dlp/plugins";
    std::filesystem::create_directories(plugins);
    std::filesystem::create_directory_symlink(plugins, root.Path() + "/addons");
    const struct {
        std::string folder;
        bool made;
    } cases[] = {
        {root.Path() + "/lib/python3.11/site-packages", false},
        {root.Path() + "/src/yt_dlp_plugins/postprocessor", false},
        {standIns.ConfigFolder() + "/yt-dlp-plugins", false},
        {root.Path() + "/addons", true},
        {root.Path() + "/nonexist/../addons", true},
        {standIns.Folder() + "/yt-dlp-plugins", true},  // beside the downloader's program
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        platform::DownloaderStop stop;
        const DownloadResult result = RunDownload(W(c.folder), W("abcd"), stop);
        EXPECT_FALSE(result.outcome.started);
        EXPECT_EQ(result.outcome.folderFailure.kind, platform::FolderFailure::Kind::CodeFolder);
        EXPECT_EQ(std::filesystem::exists(c.folder), c.made);
        EXPECT_EQ(DownloadFailureMessage(result, wxDateTime::Today()).value_or("<none>"),
                  W("Please choose another folder: the downloader runs code it finds in \"" + c.folder
                    + "\", so a download there could make it run commands."));
    }
    EXPECT_FALSE(standIns.DownloaderRan());
    EXPECT_TRUE(std::filesystem::is_empty(plugins));
}

// youtube-dl cannot say which files it wrote: a settings name it wrote or replaced during the run
// counts as its. yt-dlp says: a file it does not list is not taken for its.
TEST(RunDownload, RenamesASettingsFileTheDownloaderWrote)
{
    for (const std::string name : {"youtube-dl", "yt-dlp"}) {
        SCOPED_TRACE(name);
        StandIns::Setup setup;
        setup.downloaderName = name;
        StandIns standIns(setup);
        TempDir chosen;
        WriteWholeFile(chosen.Path() + "/yt-dlp (downloaded).conf", "taken");
        standIns.WriteFileThroughTheTemplate("yt-dlp.conf");
        platform::DownloaderStop stop;
        const DownloadResult result = RunDownload(W(chosen.Path()), W("abcd"), stop);
        if (name == "yt-dlp") {
            EXPECT_TRUE(result.renamedSettingsFiles.empty()) << "the stand-in lists nothing";
            continue;
        }
        ASSERT_EQ(result.renamedSettingsFiles.size(), 1u);
        EXPECT_EQ(result.renamedSettingsFiles[0].from, "yt-dlp.conf");
        EXPECT_EQ(result.renamedSettingsFiles[0].to, "yt-dlp (downloaded 2).conf");
        EXPECT_EQ(result.renamedSettingsFiles[0].errorCode, 0);
        EXPECT_EQ(FilesBelow(chosen.Path()),
                  (std::vector<std::string>{"yt-dlp (downloaded 2).conf", "yt-dlp (downloaded).conf"}));
        EXPECT_EQ(ReadWholeFile(chosen.Path() + "/yt-dlp (downloaded).conf"), "taken");
        EXPECT_EQ(RenamedSettingsFilesMessage(result, W(chosen.Path())).value_or("<none>"),
                  W("The downloaded file \"yt-dlp.conf\" in \"" + chosen.Path()
                    + "\" was renamed to \"yt-dlp (downloaded 2).conf\": yt-dlp reads a file of that name as its "
                      "settings, and would run the commands in it."));

        // Written again, the same content: still a new file, renamed again.
        standIns.WriteFileThroughTheTemplate("yt-dlp.conf");
        EXPECT_EQ(RunDownload(W(chosen.Path()), W("abcd"), stop).renamedSettingsFiles.size(), 1u);
        EXPECT_FALSE(FileExists(chosen.Path() + "/yt-dlp.conf"));
    }
}

// Each row puts files in the user's configuration folder and gives the options that must come
// before the template. youtube-dl gets either --ignore-config or a location, yt-dlp gets
// --ignore-config in both cases. When two files exist one wins, and the order differs:
// youtube-dl/config goes before youtube-dl.conf, but yt-dlp.conf goes before yt-dlp/config.
TEST(RunDownload, LetsTheDownloaderReadOnlyTheUsersOwnSettings)
{
    const struct {
        const char* downloader;
        std::vector<std::string> userFiles;  // inside XDG_CONFIG_HOME, earlier ones found first
        std::vector<std::string> expectedOptions;
    } cases[] = {
        {"youtube-dl", {}, {"--ignore-config"}},
        {"youtube-dl", {"youtube-dl.conf"}, {"--config-location", "<config>/youtube-dl.conf"}},
        {"youtube-dl", {"youtube-dl/config", "youtube-dl.conf"}, {"--config-location", "<config>/youtube-dl/config"}},
        {"yt-dlp", {}, {"--ignore-config"}},
        {"yt-dlp", {"yt-dlp/config.txt"}, {"--ignore-config", "--config-locations", "<config>/yt-dlp/config.txt"}},
        {"yt-dlp", {"yt-dlp.conf", "yt-dlp/config"}, {"--ignore-config", "--config-locations", "<config>/yt-dlp.conf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.downloader) + " with " + std::to_string(c.userFiles.size()) + " files");
        StandIns::Setup setup;
        setup.downloaderName = c.downloader;
        StandIns standIns(setup);
        // Files such as "yt-dlp/config" need their subfolder made first. For "yt-dlp.conf" the
        // parent is the configuration folder itself.
        for (const std::string& file : c.userFiles) {
            std::filesystem::create_directories(
                std::filesystem::path(standIns.ConfigFolder() + "/" + file).parent_path());
            WriteWholeFile(standIns.ConfigFolder() + "/" + file, "--no-mtime\n");
        }
        TempDir chosen;
        // Settings files a download could have written never count.
        WriteWholeFile(chosen.Path() + "/yt-dlp.conf", "--exec 'touch pwned'\n");
        WriteWholeFile(chosen.Path() + "/youtube-dl.conf", "--exec 'touch pwned'\n");
        ASSERT_TRUE(Download(chosen.Path()).started);
        std::vector<std::string> expected;
        for (std::string option : c.expectedOptions) {
            if (option.rfind("<config>", 0) == 0)
                option.replace(0, 8, standIns.ConfigFolder());
            expected.push_back(option);
        }
        // yt-dlp is also asked to write down the final path of each file it moved into place.
        // These three arguments stand between the settings and the template.
        if (std::string(c.downloader) == "yt-dlp")
            expected.insert(expected.end(), {"--print-to-file", "after_move:filepath", "<listed>"});
        std::vector<std::string> arguments = WithHeldFolder(standIns.DownloaderArguments());
        // The argument after "after_move:filepath" is a path the test cannot know, so it is
        // replaced before comparing. For youtube-dl the search finds nothing and the arguments
        // stay as they are.
        const auto listed = std::find(arguments.begin(), arguments.end(), "after_move:filepath");
        if (listed != arguments.end() && listed + 1 != arguments.end())
            *(listed + 1) = "<listed>";
        EXPECT_EQ(arguments, Concatenated(expected, Template("<held>", c.downloader)));
    }
}

// What failed before the downloader could run is named, with the system's reason; the downloader
// never runs.
TEST(RunDownload, NamesTheFolderThatCouldNotBePrepared)
{
    StandIns standIns;
    TempDir root;
    WriteWholeFile(root.Path() + "/a$file", "x");
    // The link points to itself, so following "loop/$x" can never end and the system answers
    // ELOOP.
    std::filesystem::create_directory_symlink(root.Path() + "/loop", root.Path() + "/loop");
    const std::string gone = root.MakeFolder("gone");
    using Kind = platform::FolderFailure::Kind;
    // An empty workingFolder leaves the working folder alone. failedFolder is the folder the
    // failure must name: the whole path that was asked for, as in "loop/$x", or the temporary
    // folder when that one is missing.
    struct Case {
        const char* name;
        std::string folder, tmpdir, workingFolder;
        Kind kind;
        std::string failedFolder;
        int errorCode;
    } cases[] = {
        {"a '$' folder that is a file", root.Path() + "/a$file", "/tmp", "", Kind::DownloadFolder,
         root.Path() + "/a$file", ENOTDIR},
        {"a link that leads to itself", root.Path() + "/loop/$x", "/tmp", "", Kind::DownloadFolder,
         root.Path() + "/loop/$x", ELOOP},
        {"a relative folder once the working folder is gone", "videos", "/tmp", gone, Kind::DownloadFolder, "videos",
         ENOENT},
        {"a missing temporary folder", root.Path(), root.Path() + "/none", "", Kind::TemporaryFolder,
         root.Path() + "/none", ENOENT},
    };
    // With XDG_RUNTIME_DIR unset, TMPDIR decides where the private folder goes, which the last row
    // depends on whatever the tester's own environment holds.
    ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment tmpdir("TMPDIR", std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmpdir.Set(c.tmpdir);
        // The optional enters a folder just for the row that names one, and leaves it at the end
        // of that round.
        std::optional<WorkingFolder> inIt;
        if (!c.workingFolder.empty()) {
            // The folder is entered first and removed afterwards. The process then stands in a
            // folder without a name, where "videos" cannot be made and the system answers ENOENT.
            inIt.emplace(c.workingFolder);
            std::filesystem::remove(c.workingFolder);
        }
        const platform::ProcessOutcome outcome = Download(c.folder);
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(outcome.folderFailure.kind, c.kind);
        EXPECT_EQ(outcome.folderFailure.folder, W(c.failedFolder));
        EXPECT_EQ(outcome.folderFailure.errorCode, c.errorCode);
        EXPECT_FALSE(standIns.DownloaderRan());
    }
}

// The downloader's reason names the folder the user chose, not the link it was given for it, and
// the file it writes lands in that folder.
TEST(RunDownload, ShowsTheUsersFolderInTheDownloadersReason)
{
    StandIns standIns;
    TempDir root;
    WorkingFolder inRoot(root.Path());
    for (const std::string& folder : {root.Path() + "/$HOME", std::string("relative $x")}) {
        SCOPED_TRACE(folder);
        standIns.WriteFileThroughTheTemplate("written.mp4");
        const platform::ProcessOutcome landed = Download(folder);
        // Both folders lie directly in root, so the last part of the name is enough to find them:
        // "$HOME" and "relative $x".
        EXPECT_EQ(ReadWholeFile(root.Path() + "/" + std::filesystem::path(folder).filename().string() + "/written.mp4"),
                  "landed");

        standIns.ReportUnwritableFileInTheTemplatesFolder("rd.mp4.part");
        // The reported error alone does not make the run fail, so the exit status is set as well.
        standIns.ExitWith(1);
        const platform::ProcessOutcome failed = Download(folder);
        // The folder appears exactly as it was given: the relative one reads 'relative
        // $x/rd.mp4.part', with no root in front and no descriptor path.
        EXPECT_EQ(failed.lastErrorLine,
                  "ERROR: unable to open for writing: [Errno 30] Read-only file system: '" + folder + "/rd.mp4.part'");
        standIns.ExitWith(0);
        standIns.ReportUnwritableFileInTheTemplatesFolder("");
    }
}

// The system's own errors are not the downloader's age: nobody asks its version after them.
TEST(RunDownload, AsksNoVersionAfterTheSystemsOwnError)
{
    StandIns standIns;
    standIns.PrintVersion("2023.03.04");
    standIns.ReportUnwritableFileInTheTemplatesFolder("rd.mp4.part");
    standIns.ExitWith(1);
    TempDir chosen;
    platform::DownloaderStop stop;
    const DownloadResult result = RunDownload(W(chosen.Path()), W("abcd"), stop);
    EXPECT_EQ(result.printedVersion, "");
    const auto events = standIns.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "version asked"), 0);
}

// The question goes to the downloader that failed, under the same settings, and like the download
// in a private folder of its own.
TEST(RunDownload, AsksTheDownloaderItsVersionOnlyAfterAFailureUnderTheSameSettings)
{
    for (const std::string name : {"youtube-dl", "yt-dlp"}) {
        SCOPED_TRACE(name);
        StandIns::Setup setup;
        setup.downloaderName = name;
        StandIns standIns(setup);
        std::filesystem::create_directories(standIns.ConfigFolder());
        WriteWholeFile(standIns.ConfigFolder() + "/" + name + ".conf", "--no-mtime\n");
        standIns.PrintVersion("2023.03.04");
        TempDir chosen;
        platform::DownloaderStop stop;

        // The successful run comes first with the same settings and the same version ready, so the
        // exit status is what makes the difference in the second run.
        const DownloadResult success = RunDownload(W(chosen.Path()), W("abcd"), stop);
        EXPECT_EQ(success.printedVersion, "");
        EXPECT_EQ(standIns.Events(), (std::vector<std::string>{"downloader started", "downloader ended"}));

        standIns.ExitWith(1);
        const DownloadResult failure = RunDownload(W(chosen.Path()), W("abcd"), stop);
        EXPECT_EQ(failure.downloaderName, W(name));
        EXPECT_EQ(failure.printedVersion, "2023.03.04");
        std::vector<std::string> options = standIns.DownloaderArguments();
        // This drops the last four arguments: "-o", the template, "--" and the address. Only the
        // length of Template is used, so it does not matter that it is built for youtube-dl here.
        options.resize(options.size() - Template(chosen.Path()).size());
        // The settings, not what only a download asks for.
        if (const auto listed = std::find(options.begin(), options.end(), "--print-to-file"); listed != options.end())
            options.erase(listed, listed + 3);
        // What is left are the settings options. For yt-dlp that is --ignore-config,
        // --config-locations and the file, followed by --version.
        options.push_back("--version");
        EXPECT_EQ(standIns.VersionArguments(), options);
        const std::string askedIn = standIns.VersionFolder();
        EXPECT_NE(askedIn, std::filesystem::current_path().string());
        EXPECT_NE(askedIn, std::filesystem::canonical(chosen.Path()).string());
        // The question gets a second private folder, not the one the download ran in.
        EXPECT_NE(askedIn, standIns.DownloaderFolder());
        EXPECT_FALSE(std::filesystem::exists(askedIn)) << "removed after the question";
    }
}

TEST(RunDownload, AsksNothingMoreOnceStopped)
{
    StandIns standIns;
    standIns.SleepSeconds(10);
    platform::DownloaderStop stop;
    // The stop is requested before the run begins. The downloader is still reported as started,
    // and its long sleep leaves it something to be stopped in.
    stop.Request();
    TempDir chosen;
    const DownloadResult result = RunDownload(W(chosen.Path()), W("abcd"), stop);
    EXPECT_TRUE(result.outcome.started);
    EXPECT_EQ(result.printedVersion, "");
    const auto events = standIns.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "version asked"), 0);
}

TEST(DownloadFailureMessage, AddsALineAboutAnOldDownloaderToAFailedRunOnly)
{
    const wxDateTime today(14, wxDateTime::Dec, 2026);
    platform::ProcessOutcome failed;
    failed.started = true;
    failed.exitedNormally = true;
    failed.exitStatus = 1;
    failed.lastErrorLine = "ERROR: gone";
    platform::ProcessOutcome succeeded = failed;
    succeeded.exitStatus = 0;
    platform::ProcessOutcome notStarted;
    notStarted.launchFailure = {"yt-dlp", ENOENT};

    EXPECT_EQ(DownloadFailureMessage({failed, "yt-dlp", "2023.03.04", {}}, today).value_or("<none>"),
              "Download failed: ERROR: gone\nyt-dlp 2023.03.04 is more than 3 years old; a newer yt-dlp may fix this.");
    EXPECT_EQ(DownloadFailureMessage({failed, "yt-dlp", "2026.11.01", {}}, today).value_or("<none>"),
              "Download failed: ERROR: gone");
    EXPECT_EQ(DownloadFailureMessage({failed, "yt-dlp", "", {}}, today).value_or("<none>"),
              "Download failed: ERROR: gone");
    EXPECT_FALSE(DownloadFailureMessage({succeeded, "yt-dlp", "2023.03.04", {}}, today).has_value());
    // No downloader was found: the system's reason, then what to install.
    EXPECT_EQ(DownloadFailureMessage({notStarted, "", "", {}}, today).value_or("<none>"),
              "Execution of command 'yt-dlp' failed (error 2: No such file or directory)\n"
              "Brindlewood looks for yt-dlp beside itself and on PATH, and runs it. Install the package yt-dlp "
              "(sudo apt install yt-dlp), then click Download again.");
    // A settings folder refused by its name, before any downloader was looked for: only the refusal.
    platform::ProcessOutcome refused;
    refused.folderFailure = {platform::FolderFailure::Kind::SettingsFolder, "/h/.config", 0};
    EXPECT_EQ(DownloadFailureMessage({refused, "", "", {}}, today).value_or("<none>"),
              "Please choose another folder: the downloader reads its settings from \"/h/.config\", and a download "
              "there could change them.");
}

// A download that went through, but not quite as asked: what the user reads, in which kind of box,
// naming the folder by its name now. A failure is told as a failure and nothing more.
TEST(DownloadNotesMessages, TellWhatCameOfADownloadThatWentThrough)
{
    const wxDateTime today(14, wxDateTime::Dec, 2026);
    platform::ProcessOutcome succeeded;
    succeeded.started = true;
    succeeded.exitedNormally = true;
    platform::ProcessOutcome unmerged = succeeded;
    unmerged.notes.formatsLeftUnmerged = true;
    platform::ProcessOutcome already = succeeded;
    already.notes.alreadyDownloaded = true;
    platform::ProcessOutcome failedUnmerged = unmerged;
    failedUnmerged.exitStatus = 1;
    failedUnmerged.lastErrorLine = "ERROR: [Errno 28] No space left on device";
    const std::string unmergedText = "The video and its sound were downloaded into \"/v/now\" as two separate files: "
                                     "ffmpeg, which joins them, is not installed.\nTo get them as one file, install "
                                     "the package ffmpeg (sudo apt install ffmpeg) and download again.";
    const std::string fullText = "The download into \"/v/now\" has finished, but Brindlewood could not write down "
                                 "which files it downloaded: the folder \"/run/user/1000\" is full. Please make room "
                                 "there.";
    using Kind = DownloadNote::Kind;
    const struct {
        const char* name;
        const char* folder;  // as the user gave it
        DownloadResult result;
        std::vector<std::pair<std::string, Kind>> notes;
        bool failed;
    } cases[] = {
        {"plain success", "/v/old", {succeeded, "yt-dlp", "", {}}, {}, false},
        {"unmerged", "/v/old", {unmerged, "yt-dlp", "", {}, {}, "/v/now"}, {{unmergedText, Kind::Warning}}, false},
        {"already there",
         "/v/now",
         {already, "youtube-dl", "", {}},
         {{"The file was in \"/v/now\" already, so it was not downloaded again.", Kind::Information}},
         false},
        {"a failure", "/v/now", {failedUnmerged, "yt-dlp", "", {}}, {}, true},
        {"only the list failed, the download went through",
         "/v/old",
         {failedUnmerged, "yt-dlp", "", {}, {}, "/v/now", "/run/user/1000"},
         {{fullText, Kind::Warning}, {unmergedText, Kind::Warning}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, Kind>> notes;
        for (const DownloadNote& note : DownloadNotesMessages(c.result, c.folder))
            notes.emplace_back(note.text.utf8_string(), note.kind);
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(DownloadFailureMessage(c.result, today).has_value(), c.failed);
    }
}

}  // namespace
