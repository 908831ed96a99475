// The real downloader reads the user's own settings and no others: a settings file that a download
// writes (into the home folder, or into a folder whose name holds '$') never makes a later download
// run anything.
#include "support/DialogFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateHome.h"
#include "support/StandIns.h"
#include "support/TempDir.h"

#include <filesystem>

namespace {

class DownloaderSettings : public DialogTest {
protected:
    PrivateHome home;
    TempDir root;
    // The real downloader; only the file manager is a stand-in. XDG_CONFIG_HOME is the stand-ins'.
    StandIns openerOnly{StandIns::OpenerOnly()};
    const std::string marker = root.Path() + "/PWNED";
    LocalHttpServer settingsFile{"/yt-dlp.conf", "application/octet-stream", "--exec \"touch '" + marker + "'\"\n"};
    const std::string clip = SomeBytes(std::size_t{32} * 1024);
    LocalHttpServer clipServer{"/sample%20clip.mp4", "video/mp4", clip};

    void Download(const std::string& folder, const std::string& address)
    {
        SetFolder(folder);
        SetAddress(address);
        messageBoxes.Clear();
        ClickDownload();
        for (const std::string& text : messageBoxes.Texts())
            ADD_FAILURE() << text;
    }
};

TEST_F(DownloaderSettings, ASettingsFileThatADownloadWroteIsNeverRead)
{
    const std::string dollarFolder = root.Path() + "/price in $USD";
    const std::string elsewhere = root.MakeFolder("elsewhere");
    const struct {
        const char* name;
        std::string folder;
    } routes[] = {
        {"the home folder", home.Path()},
        {"a folder with '$'", dollarFolder},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        Download(route.folder, settingsFile.Url());
        ASSERT_TRUE(FileExists(route.folder + "/yt-dlp.conf")) << "the download itself works";
        for (const std::string& next : {elsewhere, route.folder}) {
            Download(next, clipServer.Url());
            EXPECT_TRUE(ReadWholeFile(next + "/sample clip.mp4") == clip) << next;
            std::filesystem::remove(next + "/sample clip.mp4");
        }
        EXPECT_FALSE(FileExists(marker)) << "a downloaded settings file ran a command";
    }
    EXPECT_EQ(FilesBelow(dollarFolder), std::vector<std::string>{"yt-dlp.conf"}) << "nothing landed elsewhere";
}

TEST_F(DownloaderSettings, AFolderWithADollarThatHoldsSettingsAlreadyIsOnlyADownloadFolder)
{
    const std::string folder = root.MakeFolder("$HOME and ${PATH}");
    WriteWholeFile(folder + "/yt-dlp.conf", "--exec \"touch '" + marker + "'\"\n");
    Download(folder, clipServer.Url());
    EXPECT_TRUE(ReadWholeFile(folder + "/sample clip.mp4") == clip);
    EXPECT_FALSE(FileExists(marker));
    for (const std::string& file : FilesBelow(home.Path()))
        EXPECT_EQ(file.find("clip"), std::string::npos) << "written into the home folder: " << file;
}

TEST_F(DownloaderSettings, TheUsersOwnSettingsStillTakeEffect)
{
    std::filesystem::create_directories(openerOnly.ConfigFolder() + "/yt-dlp");
    WriteWholeFile(openerOnly.ConfigFolder() + "/yt-dlp/config", "--restrict-filenames\n");
    Download(root.Path(), clipServer.Url());
    EXPECT_EQ(FilesBelow(root.Path()), std::vector<std::string>{"sample_clip.mp4"});
}

// The settings folders themselves: a served file that yt-dlp names "yt-dlp.conf" (or "config.txt")
// would be read by every later download, its --exec run. The download is refused and nothing runs.
TEST_F(DownloaderSettings, ADownloadIntoTheDownloadersOwnSettingsFoldersIsRefused)
{
    LocalHttpServer configTxt{"/config.txt", "application/octet-stream", "--exec \"touch '" + marker + "'\"\n"};
    const std::string config = openerOnly.ConfigFolder();
    std::filesystem::create_directories(config);
    const struct {
        std::string folder, address;
    } routes[] = {
        {config, settingsFile.Url()},
        {config + "/yt-dlp", configTxt.Url()},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.folder);
        SetFolder(route.folder);
        SetAddress(route.address);
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_EQ(messageBoxes.Texts(),
                  std::vector<std::string>{"Error: Please choose another folder: the downloader reads its settings from \""
                                           + route.folder + "\", and a download there could change them."});
    }
    EXPECT_EQ(FilesBelow(config), std::vector<std::string>{}) << "nothing was downloaded into the settings folders";
    Download(root.Path(), clipServer.Url());
    EXPECT_TRUE(ReadWholeFile(root.Path() + "/sample clip.mp4") == clip);
    EXPECT_FALSE(FileExists(marker));
}

}  // namespace
