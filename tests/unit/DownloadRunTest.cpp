// One download's run against a stand-in downloader: where it runs, which settings it may read, and
// how a folder it cannot be given by name reaches it.
#include "ui/DownloadRun.h"
#include "support/StandIns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

platform::ProcessOutcome Download(const std::string& folder, const std::string& address = "abcd")
{
    platform::DownloaderStop stop;
    return RunDownload(W(folder), W(address), stop);
}

// yt-dlp, and only yt-dlp, gets the title cut to what a file name can hold.
std::vector<std::string> Template(const std::string& folder, const std::string& downloader = "youtube-dl")
{
    const std::string name = downloader == "yt-dlp" ? "%(title).200B.%(ext)s" : "%(title)s.%(ext)s";
    return {"-o", folder + "/" + name, "--", "abcd"};
}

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
    EXPECT_NE(ranIn, std::filesystem::canonical(chosen.Path()).string());
    EXPECT_EQ(standIns.DownloaderFolderListing(), std::vector<std::string>{"700"}) << "only its own, and empty";
    EXPECT_FALSE(std::filesystem::exists(ranIn)) << "removed after the run";
    EXPECT_EQ(standIns.DownloaderArguments(), Concatenated({"--ignore-config"}, Template(chosen.Path())));
}

TEST(RunDownload, ReachesAFolderWithADollarThroughALinkInThePrivateFolder)
{
    StandIns standIns;
    TempDir root;
    const std::string chosen = root.Path() + "/$HOME/${PATH}";
    ASSERT_TRUE(Download(chosen).started);
    const std::string ranIn = standIns.DownloaderFolder();
    EXPECT_EQ(standIns.DownloaderArguments(), Concatenated({"--ignore-config"}, Template(ranIn + "/folder")));
    EXPECT_EQ(standIns.DownloaderFolderListing(), (std::vector<std::string>{"700", "folder"}));
    EXPECT_TRUE(std::filesystem::is_directory(chosen)) << "made, as the downloader would have made it";
    EXPECT_TRUE(std::filesystem::exists(chosen)) << "the folder itself outlives the link";
}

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
        for (const std::string& file : c.userFiles) {
            std::filesystem::create_directories(std::filesystem::path(standIns.ConfigFolder() + "/" + file).parent_path());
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
        EXPECT_EQ(standIns.DownloaderArguments(), Concatenated(expected, Template(chosen.Path(), c.downloader)));
    }
}

TEST(RunDownload, ReportsAFolderThatCannotBeMadeForTheLink)
{
    StandIns standIns;
    TempDir root;
    WriteWholeFile(root.Path() + "/a file", "x");
    const platform::ProcessOutcome outcome = Download(root.Path() + "/a file/$x");
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.launchFailure.command, W(standIns.Folder() + "/youtube-dl"));
    EXPECT_EQ(outcome.launchFailure.errorCode, ENOTDIR);
    EXPECT_FALSE(standIns.DownloaderRan());
}

}  // namespace
