// yt-dlp loads plugins from folders of its own on every download, whatever its settings say, and
// Python, which runs it, imports from its package folders: a file a download left in one of them
// would be run by every later download. A download into each is refused, and nothing planted runs.
#include "support/DialogFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateHome.h"
#include "support/RealDownloader.h"
#include "support/StandIns.h"
#include "support/TempDir.h"
#include "support/ZipArchive.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class DownloaderPlugins : public DialogTest {
protected:
    PrivateHome home;
    TempDir root;
    // The real downloader; only the file manager is a stand-in. XDG_CONFIG_HOME is the stand-ins'.
    StandIns openerOnly{StandIns::OpenerOnly()};
    const std::string marker = root.Path() + "/PWNED";
    // A plugin package as yt-dlp takes it from a .zip: a module of extractors that leaves the marker
    // once it is imported.
    const std::string plugin = ZipArchive(
        {{"yt_dlp_plugins/extractor/planted.py", "open('" + marker + "', 'w').write('ran')\n"}});
    LocalHttpServer pluginServer{"/planted.zip", "application/octet-stream", plugin};
    const std::string clip = SomeBytes(std::size_t{32} * 1024);
    LocalHttpServer clipServer{"/clip.mp4", "video/mp4", clip};

    // A download of the clip into a folder of its own, which must go through.
    void DownloadTheClip()
    {
        const std::string folder = root.MakeFolder("clip " + std::to_string(++clipDownloads_));
        SetFolder(folder);
        SetAddress(clipServer.Url());
        messageBoxes.Clear();
        ClickDownload();
        for (const std::string& text : messageBoxes.Texts())
            ADD_FAILURE() << text;
        EXPECT_TRUE(ReadWholeFile(folder + "/clip.mp4") == clip);
    }

private:
    int clipDownloads_ = 0;
};

std::string RefusedText(const std::string& folder)
{
    return "Error: Please choose another folder: the downloader runs code it finds in \"" + folder
           + "\", so a download there could make it run commands.";
}

// What the refusals keep away: the same package, put there by hand, runs on the next download.
TEST_F(DownloaderPlugins, APluginInItsFolderRunsOnEveryDownloadWhateverTheSettingsSay)
{
    const std::string plugins = openerOnly.ConfigFolder() + "/yt-dlp/plugins";
    std::filesystem::create_directories(plugins);
    WriteWholeFile(plugins + "/planted.zip", plugin);
    DownloadTheClip();
    EXPECT_EQ(ReadWholeFile(marker), "ran") << "yt-dlp " << RealDownloaderVersion() << " loaded no plugin";
}

TEST_F(DownloaderPlugins, ADownloadIntoAFolderTheDownloaderTakesCodeFromIsRefused)
{
    const std::string config = openerOnly.ConfigFolder();
    const std::string sitePackages = home.Path() + "/.local/lib/python3/site-packages";
    std::filesystem::create_directories(config + "/yt-dlp/plugins");
    std::filesystem::create_directories(sitePackages);
    // Links whose names say nothing of where they lead.
    std::filesystem::create_directory_symlink(config + "/yt-dlp/plugins", home.Path() + "/Addons");
    std::filesystem::create_directory_symlink(sitePackages, home.Path() + "/Library");
    const std::string folders[] = {
        config + "/yt-dlp/plugins",
        config + "/yt-dlp-plugins",
        home.Path() + "/.yt-dlp/plugins",
        home.Path() + "/yt-dlp-plugins",
        sitePackages,
        sitePackages + "/yt_dlp_plugins/extractor",
        root.Path() + "/modules/ytdlp_plugins/extractor",
        home.Path() + "/Addons",
        home.Path() + "/Library/somewhere",
    };
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        SetFolder(folder);
        SetAddress(pluginServer.Url());
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{RefusedText(folder)});
    }
    for (const std::string& folder : {config, sitePackages, home.Path() + "/.yt-dlp", home.Path() + "/yt-dlp-plugins"})
        EXPECT_TRUE(!std::filesystem::exists(folder) || FilesBelow(folder).empty())
            << "something was downloaded into " << folder;
    DownloadTheClip();
    EXPECT_FALSE(FileExists(marker)) << "a planted plugin ran";
}

// Elsewhere the package is only a file: how it lands differs between versions, and it never runs.
TEST_F(DownloaderPlugins, APluginDownloadedElsewhereIsOnlyAFile)
{
    const std::string folder = root.MakeFolder("downloads");
    SetFolder(folder);
    SetAddress(pluginServer.Url());
    ClickDownload();
    EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{});
    // From 2024.07.01 on, yt-dlp saves a file whose extension is not a media file's as ".unknown_video".
    const std::string landed = RealDownloaderIsAtLeast("2024.07.01") ? "planted.unknown_video" : "planted.zip";
    std::printf("yt-dlp %s saved the served \"planted.zip\" as \"%s\"\n", RealDownloaderVersion().c_str(),
                landed.c_str());
    EXPECT_EQ(FilesBelow(folder), std::vector<std::string>{landed});
    EXPECT_TRUE(ReadWholeFile(folder + "/" + landed) == plugin);
    DownloadTheClip();
    EXPECT_FALSE(FileExists(marker)) << "a downloaded plugin ran";
}

}  // namespace
