// The real downloader reads the user's own settings and no others: a settings file that a download
// writes (into the home folder, or into a folder whose name holds '$') never makes a later download
// run anything.
#include "support/DialogFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateHome.h"
#include "support/RealDownloader.h"
#include "support/ScopedEnvironment.h"
#include "support/StandIns.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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

std::string RenamedText(const std::string& from, const std::string& folder, const std::string& to)
{
    return "Brindlewood: The downloaded file \"" + from + "\" in \"" + folder + "\" was renamed to \"" + to
           + "\": yt-dlp reads a file of that name as its settings, and would run the commands in it.";
}

// yt-dlp from 2024.07.01 on saves a file whose extension is not a media file's under the extension
// ".unknown_video", its own defence against unusual extensions: a served settings file then lands
// under a name that no downloader reads, and there is nothing to rename.
bool SavesUnusualExtensionsAsUnknown() { return RealDownloaderIsAtLeast("2024.07.01"); }

// The name a served file lands under with the real downloader.
std::string LandsAs(const std::string& served)
{
    if (!SavesUnusualExtensionsAsUnknown())
        return served;
    const std::string landed = served.substr(0, served.rfind('.')) + ".unknown_video";
    std::printf("yt-dlp %s saved the served \"%s\" as \"%s\"\n", RealDownloaderVersion().c_str(), served.c_str(),
                landed.c_str());
    return landed;
}

// What the user reads once a served settings file has landed: that it was renamed, where it landed
// under its own name.
std::vector<std::string> BoxesAfterLanding(const std::string& served, const std::string& folder,
                                           const std::string& renamed)
{
    if (LandsAs(served) != served)
        return {};
    return {RenamedText(served, folder, renamed)};
}

// A file the downloader names as its settings is renamed once it has landed, so that no yt-dlp
// reads it: not this program's next download, and not one typed in a terminal in that folder.
TEST_F(DownloaderSettings, ASettingsFileThatADownloadWroteIsNeverRead)
{
    const std::string dollarFolder = root.Path() + "/price in $USD";
    const std::string ytDlpFolder = root.Path() + "/yt-dlp";
    const std::string elsewhere = root.MakeFolder("elsewhere");
    LocalHttpServer configTxt{"/config.txt", "application/octet-stream", "--exec \"touch '" + marker + "'\"\n"};
    const struct {
        const char* name;
        std::string folder;
        const LocalHttpServer& served;
        std::string landed, renamed;
    } routes[] = {
        {"the home folder", home.Path(), settingsFile, "yt-dlp.conf", "yt-dlp (downloaded).conf"},
        {"a folder with '$'", dollarFolder, settingsFile, "yt-dlp.conf", "yt-dlp (downloaded).conf"},
        {"a folder named yt-dlp", ytDlpFolder, configTxt, "config.txt", "config (downloaded).txt"},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        SetFolder(route.folder);
        SetAddress(route.served.Url());
        messageBoxes.Clear();
        ClickDownload();
        const std::string landed = LandsAs(route.landed);
        EXPECT_EQ(messageBoxes.Texts(), BoxesAfterLanding(route.landed, route.folder, route.renamed));
        EXPECT_FALSE(FileExists(route.folder + "/" + route.landed));
        const std::string kept = landed == route.landed ? route.renamed : landed;
        EXPECT_TRUE(FileExists(route.folder + "/" + kept)) << "the download itself works";
        for (const std::string& next : {elsewhere, route.folder}) {
            Download(next, clipServer.Url());
            EXPECT_TRUE(ReadWholeFile(next + "/sample clip.mp4") == clip) << next;
            std::filesystem::remove(next + "/sample clip.mp4");
        }
        EXPECT_FALSE(FileExists(marker)) << "a downloaded settings file ran a command";
    }
    const std::string keptInTheDollarFolder = SavesUnusualExtensionsAsUnknown() ? LandsAs("yt-dlp.conf")
                                                                                : "yt-dlp (downloaded).conf";
    EXPECT_EQ(FilesBelow(dollarFolder), std::vector<std::string>{keptInTheDollarFolder}) << "nothing landed elsewhere";

    if (SavesUnusualExtensionsAsUnknown()) {
        std::printf("yt-dlp %s: no file to rename, so no second rename to make\n", RealDownloaderVersion().c_str());
        return;
    }
    // A second one is renamed beside the first, which stays as it was.
    SetFolder(home.Path());
    SetAddress(settingsFile.Url());
    messageBoxes.Clear();
    ClickDownload();
    EXPECT_EQ(messageBoxes.Texts(),
              std::vector<std::string>{RenamedText("yt-dlp.conf", home.Path(), "yt-dlp (downloaded 2).conf")});
    EXPECT_TRUE(FileExists(home.Path() + "/yt-dlp (downloaded).conf"));
}

// The user's own settings file in the folder is the user's: a download the downloader finds there
// already leaves it as it is.
TEST_F(DownloaderSettings, TheUsersOwnSettingsFileInTheFolderIsLeftAlone)
{
    WriteWholeFile(home.Path() + "/yt-dlp.conf", "--no-mtime\n");
    SetFolder(home.Path());
    SetAddress(settingsFile.Url());
    ClickDownload();
    if (SavesUnusualExtensionsAsUnknown()) {
        // It lands beside the user's file, under a name of its own.
        EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{});
        EXPECT_TRUE(FileExists(home.Path() + "/" + LandsAs("yt-dlp.conf")));
    } else {
        // The downloader takes the file of that name for one it downloaded before, and says so.
        EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{"Brindlewood: The file was in \"" + home.Path()
                                                                 + "\" already, so it was not downloaded again."});
    }
    EXPECT_EQ(ReadWholeFile(home.Path() + "/yt-dlp.conf"), "--no-mtime\n");
    EXPECT_FALSE(FileExists(home.Path() + "/yt-dlp (downloaded).conf"));
}

// The routes by which a folder checked by name took a download into the settings folders anyway:
// each is refused, or lands in the folder the user meant, and the next download runs nothing.
TEST_F(DownloaderSettings, NoRouteTakesADownloadIntoTheSettingsFolders)
{
    const std::string config = openerOnly.ConfigFolder();
    std::filesystem::create_directories(config + "/yt-dlp");
    const std::string videos = home.Path() + "/Videos";
    std::filesystem::create_directories(videos);

    // A link past a missing part and "..": by name the folder is the home folder.
    std::filesystem::create_directory_symlink(config + "/yt-dlp", home.Path() + "/lnk2");
    const std::string dotted = home.Path() + "/nonexist/../lnk2/..";
    SetFolder(dotted);
    SetAddress(settingsFile.Url());
    ClickDownload();
    EXPECT_EQ(messageBoxes.Texts(),
              std::vector<std::string>{"Error: Please choose another folder: the downloader reads "
                                       "its settings from \""
                                       + dotted + "\", and a download there could change them."});

    // A link turned to the settings folder while the downloader starts, after every check.
    std::filesystem::create_directory_symlink(videos, home.Path() + "/dl");
    const std::string wrapper = openerOnly.Folder() + "/yt-dlp";
    WriteWholeFile(wrapper,
                   "#!/bin/sh\nln -sfn '" + config + "' '" + home.Path() + "/dl'\nexec '" + RealDownloaderFolder()
                       + "/yt-dlp' \"$@\"\n",
                   true);
    SetFolder(home.Path() + "/dl");
    messageBoxes.Clear();
    ClickDownload();
    std::filesystem::remove(wrapper);
    EXPECT_EQ(std::filesystem::read_symlink(home.Path() + "/dl"), config) << "the link was turned";
    EXPECT_EQ(messageBoxes.Texts(), BoxesAfterLanding("yt-dlp.conf", home.Path() + "/dl", "yt-dlp (downloaded).conf"));
    const std::string kept = SavesUnusualExtensionsAsUnknown() ? LandsAs("yt-dlp.conf")
                                                               : std::string("yt-dlp (downloaded).conf");
    EXPECT_EQ(FilesBelow(videos), std::vector<std::string>{kept}) << "landed where it was meant";

    // A temporary folder of the user's own inside another user's, who could rebuild it as they like.
    // Only the superuser can give a folder away to make one.
    if (geteuid() == 0) {
        const std::string others = root.MakeFolder("others");
        ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
        const std::string mine = root.MakeFolder("others/mine");
        chmod(mine.c_str(), 0700);
        ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnvironment tmpdir("TMPDIR", mine);
        SetFolder(root.Path());
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_EQ(messageBoxes.Texts(),
                  std::vector<std::string>{"Error: The temporary folder '" + mine
                                           + "' is not safe to download through: "
                                             "other users may rename what is in it. Set TMPDIR to a folder that only "
                                             "you can change."});
        EXPECT_TRUE(std::filesystem::is_empty(mine));
    }

    EXPECT_EQ(FilesBelow(config), std::vector<std::string>{}) << "nothing was downloaded into the settings folders";
    Download(root.MakeFolder("next"), clipServer.Url());
    EXPECT_TRUE(ReadWholeFile(root.Path() + "/next/sample clip.mp4") == clip);
    EXPECT_FALSE(FileExists(marker)) << "a planted settings file ran a command";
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
                  std::vector<std::string>{
                      "Error: Please choose another folder: the downloader reads its settings from \"" + route.folder
                      + "\", and a download there could change them."});
    }
    EXPECT_EQ(FilesBelow(config), std::vector<std::string>{}) << "nothing was downloaded into the settings folders";
    Download(root.Path(), clipServer.Url());
    EXPECT_TRUE(ReadWholeFile(root.Path() + "/sample clip.mp4") == clip);
    EXPECT_FALSE(FileExists(marker));
}

}  // namespace
