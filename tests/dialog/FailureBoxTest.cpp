// What the user reads when the download could not even start: the folder or the temporary folder
// that failed, with the system's reason, and nothing run. After a failed download, no file manager.
#include "support/DialogFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/StandIns.h"
#include "support/TempDir.h"
#include "support/TestUsers.h"

#include <wx/checkbox.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

using FailureBoxes = DialogTest;

TEST_F(FailureBoxes, NameWhatCouldNotBePreparedAndNothingRuns)
{
    StandIns standIns;
    TempDir root;
    WriteWholeFile(root.Path() + "/a$file", "x");
    const std::string everyones = root.MakeFolder("everyone's");
    chmod(everyones.c_str(), 0777);  // not sticky: anybody may rename what is in it
    ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment tmpdir("TMPDIR", std::nullopt);
    const struct {
        std::string folder, temporaryFolder, box;
    } cases[] = {
        {root.Path() + "/a$file", "/tmp",
         "Error: Could not use the folder '" + root.Path() + "/a$file' (error 20: Not a directory)"},
        {root.Path(), root.Path() + "/none",
         "Error: Could not make a private folder for the downloader in the temporary folder '" + root.Path()
             + "/none' (error 2: No such file or directory)"},
        {root.Path(), everyones,
         "Error: The temporary folder '" + everyones
             + "' is not safe to download through: other users may rename "
               "what is in it. Set TMPDIR to a folder that only you can change."},
    };
    dialog->OpenFolderCheckBox->SetValue(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        tmpdir.Set(c.temporaryFolder);
        SetFolder(c.folder);
        SetAddress("abcd");
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{c.box});
        EXPECT_TRUE(standIns.Events().empty()) << "neither the downloader nor the file manager ran";
        EXPECT_TRUE(ShowsNormalLayout());
    }
    EXPECT_TRUE(std::filesystem::is_empty(everyones));
}

// Another user's folder that the user may write to, with their link where the download's partial
// file goes: the box names the folder and what to do, nothing runs, and the linked file stays as it
// was. (Root, too, follows such a link.)
TEST_F(FailureBoxes, RefuseAFolderAnotherUserMayChangeAndLeaveTheLinkedFileAsItWas)
{
    if (const auto why = WhyNoTestUsers())
        GTEST_SKIP() << *why;
    const TestUser other;
    ASSERT_TRUE(other.Made());
    StandIns standIns;
    standIns.WriteFileThroughTheTemplate("clip.mp4.part");
    TempDir root;
    chmod(root.Path().c_str(), 0755);
    const std::string notes = root.Path() + "/notes.txt", shared = root.Path() + "/shared";
    WriteWholeFile(notes, "the user's notes");
    std::filesystem::create_directory(shared);
    GiveTo(other, shared);
    chmod(shared.c_str(), 0777);
    ASSERT_EQ(AsUser(other,
                     [&] { return std::to_string(symlink(notes.c_str(), (shared + "/clip.mp4.part").c_str())); }),
              std::optional<std::string>("0"));
    dialog->OpenFolderCheckBox->SetValue(true);
    SetFolder(shared);
    SetAddress("abcd");
    ClickDownload();
    EXPECT_EQ(messageBoxes.Texts(),
              std::vector<std::string>{"Error: Other users may change what is in the folder '" + shared
                                       + "': one of them could make the download overwrite any "
                                         "file of yours. Please choose a folder of your own, "
                                         "which only you can change."});
    EXPECT_TRUE(standIns.Events().empty()) << "neither the downloader nor the file manager ran";
    EXPECT_EQ(ReadWholeFile(notes), "the user's notes");
    EXPECT_TRUE(ShowsNormalLayout());
}

TEST_F(FailureBoxes, RefuseTheDownloadersSettingsFoldersHoweverTheyAreNamed)
{
    StandIns standIns;
    const std::string config = standIns.ConfigFolder();
    std::filesystem::create_directories(config + "/youtube-dl");
    TempDir root;
    std::filesystem::create_directory_symlink(config, root.Path() + "/settings");
    WorkingFolder inRoot(root.Path());
    for (const std::string& folder :
         {config, config + "/", config + "/yt-dlp", config + "/youtube-dl", root.Path() + "/settings/yt-dlp",
          std::string("settings/./youtube-dl/"), std::string("/etc")}) {
        SCOPED_TRACE(folder);
        SetFolder(folder);
        SetAddress("abcd");
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_EQ(messageBoxes.Texts(),
                  std::vector<std::string>{
                      "Error: Please choose another folder: the downloader reads its settings from \"" + folder
                      + "\", and a download there could change them."});
    }
    EXPECT_FALSE(standIns.DownloaderRan());
    EXPECT_FALSE(std::filesystem::exists(config + "/yt-dlp")) << "not even made";
}

// The downloader was given a link to a folder whose name holds '$'; the user reads their own folder.
TEST_F(FailureBoxes, ShowTheUsersFolderInTheDownloadersReasonAndOpenNothing)
{
    StandIns standIns;
    standIns.ReportUnwritableFileInTheTemplatesFolder("rd.mp4.part");
    standIns.ExitWith(1);
    TempDir root;
    const std::string folder = root.MakeFolder("costs in $USD");
    SetFolder(folder);
    SetAddress("abcd");
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();
    Settle(300);
    EXPECT_EQ(messageBoxes.Texts(),
              std::vector<std::string>{
                  "Error: Download failed: ERROR: unable to open for writing: [Errno 30] Read-only "
                  "file system: '"
                  + folder + "/rd.mp4.part'"});
    EXPECT_EQ(standIns.Events(), (std::vector<std::string>{"downloader started", "downloader ended"}))
        << "no file manager after a failure, and no question about the downloader's age";
}

// What stayed of the downloader's private folder is named in a box of its own, after the download's
// own outcome; read-only folders it left are removed all the same.
TEST_F(FailureBoxes, NameWhatTheDownloaderLeftThatCouldNotBeRemoved)
{
    StandIns standIns;
    TempDir temporary, root;
    chmod(temporary.Path().c_str(), 0700);
    ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", temporary.Path());
    const std::string deep = "\"$(printf 'd/%.0s' $(seq 40))\"";
    const struct {
        std::string tree;
        bool named;
    } cases[] = {
        {"mkdir -p ro/inner && touch ro/inner/f && chmod 555 ro/inner ro", false},
        {"mkdir -p " + deep + " && touch " + deep + "f", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        WriteWholeFile(standIns.Folder() + "/youtube-dl", "#!/bin/sh\n" + c.tree + "\n", true);
        SetFolder(root.Path());
        SetAddress("abcd");
        messageBoxes.Clear();
        ClickDownload();
        Settle(300);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(temporary.Path()))
            left.push_back(entry.path().filename());
        if (!c.named) {
            EXPECT_TRUE(messageBoxes.Texts().empty());
            EXPECT_TRUE(left.empty());
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        std::string path = temporary.Path() + "/" + left[0];
        for (int depth = 0; depth < 32; ++depth)
            path += "/d";
        // The box breaks the long path to fit the screen: the words are compared, not the breaks.
        auto withoutSpaces = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            return text;
        };
        ASSERT_EQ(messageBoxes.Texts().size(), 1u);
        EXPECT_EQ(withoutSpaces(messageBoxes.Texts()[0]),
                  withoutSpaces("Error: Could not remove '" + path
                                + "', which the downloader left in its working "
                                  "folder: it lies more than 32 folders deep. Please remove it yourself."));
        std::filesystem::remove_all(temporary.Path() + "/" + left[0]);
    }
}

// Some launchers start programs with SIGCHLD ignored: the kernel then collects the downloader
// itself, and its failure must still be told, with no file manager after it.
TEST_F(FailureBoxes, TellAFailureAlsoWithChildEndsIgnored)
{
    StandIns standIns;
    standIns.WriteToStandardError("ERROR: unsupported URL\n");
    standIns.ExitWith(3);
    TempDir root;
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &saved);
    SetFolder(root.Path());
    SetAddress("abcd");
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();
    Settle(300);
    sigaction(SIGCHLD, &saved, nullptr);
    EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{"Error: Download failed: ERROR: unsupported URL"});
    for (const std::string& event : standIns.Events())
        EXPECT_NE(event, "opener started");
}

}  // namespace
