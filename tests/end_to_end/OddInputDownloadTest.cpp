// Odd folders and addresses with the real downloader: the file lands in the chosen folder and
// nowhere else, or the user reads why it did not.
#include "support/DialogFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateHome.h"
#include "support/StandIns.h"
#include "support/TempDir.h"

#include <wx/checkbox.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OddInputDownload : public DialogTest {
protected:
    const std::string body = SomeBytes(std::size_t{64} * 1024);
    LocalHttpServer server{"/clip.mp4", "video/mp4", body};
    PrivateHome home;
    TempDir root;
    StandIns openerOnly{StandIns::OpenerOnly()};
};

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST_F(OddInputDownload, FileLandsInOddFoldersAndNowhereElse)
{
    const std::string folders[] = {
        "not there yet/deeper",
        "line one\nline two",
        "$HOME/${PATH}",  // the downloader would replace both with the environment's values
        "with slash/",
    };
    for (const std::string& relative : folders) {
        SCOPED_TRACE(relative);
        TempDir caseRoot;
        SetFolder(caseRoot.Path() + "/" + relative);
        SetAddress(server.Url());
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_TRUE(messageBoxes.Texts().empty()) << messageBoxes.Texts().front();
        const std::string folder = relative.back() == '/' ? relative : relative + "/";
        EXPECT_EQ(FilesBelow(caseRoot.Path()), std::vector<std::string>{folder + "clip.mp4"});
        EXPECT_TRUE(ReadWholeFile(caseRoot.Path() + "/" + folder + "clip.mp4") == body);
    }
    for (const std::string& file : FilesBelow(home.Path()))
        EXPECT_EQ(file.find("clip"), std::string::npos) << "written into the home folder: " << file;
}

TEST_F(OddInputDownload, FoldersLandWhereTheUserMeansThem)
{
    const std::string notText = root.MakeFolder("caf\xe9 \xff");  // Latin-1, not UTF-8
    WorkingFolder inIt(notText);
    const struct {
        std::string typed;
        std::string landsIn;
    } cases[] = {
        {"~/Videos", home.Path() + "/Videos"},
        {"~", home.Path()},
        {root.Path() + "/a~/~", root.Path() + "/a~/~"},  // a '~' inside a path is part of a name
        {"out/deeper", notText + "/out/deeper"},         // from the working folder's own name
        {"~x", notText + "/~x"},
        // Several missing parts, '..' among them, taken as the system takes them.
        {"several/missing/../parts/100% $HOME", notText + "/several/parts/100% $HOME"},
        {root.Path() + "/a/b/../c %(id)s/", root.Path() + "/a/c %(id)s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetFolder(c.typed);
        SetAddress(server.Url());
        messageBoxes.Clear();
        ClickDownload();
        EXPECT_TRUE(messageBoxes.Texts().empty()) << messageBoxes.Texts().front();
        EXPECT_TRUE(ReadWholeFile(c.landsIn + "/clip.mp4") == body) << "not in " << c.landsIn;
        std::filesystem::remove(c.landsIn + "/clip.mp4");
    }
    for (const std::string& folder : {root.Path(), home.Path()})
        for (const std::string& file : FilesBelow(folder))
            EXPECT_EQ(file.find("clip"), std::string::npos) << "written where nobody asked: " << folder << "/" << file;
}

TEST_F(OddInputDownload, FolderThatCannotTakeTheFileIsReported)
{
    // The superuser may write into any folder of ours; the kernel's own folders refuse it too.
    std::string readOnly = "/sys/kernel";
    if (geteuid() != 0) {
        readOnly = root.MakeFolder("read only");
        chmod(readOnly.c_str(), 0555);
    }
    SetFolder(readOnly);
    SetAddress(server.Url());
    ClickDownload();
    ASSERT_EQ(messageBoxes.Texts().size(), 1u);
    EXPECT_PRED2(StartsWith, messageBoxes.Texts()[0],
                 "Error: Download failed: ERROR: unable to open for writing: [Errno 13] Permission denied");
    EXPECT_EQ(messageBoxes.Texts()[0].find("may fix this"), std::string::npos) << "a newer yt-dlp would not";
    EXPECT_FALSE(FileExists(readOnly + "/clip.mp4"));

    const std::string file = root.Path() + "/a file";
    WriteWholeFile(file, "mine");
    SetFolder(file);
    dialog->OpenFolderCheckBox->SetValue(true);
    messageBoxes.Clear();
    ClickDownload();
    ASSERT_EQ(messageBoxes.Texts().size(), 1u) << "no file manager after a failed download";
    // The folder is made before the downloader runs, as it would make it: the system's reason comes first.
    EXPECT_EQ(messageBoxes.Texts()[0], "Error: Could not use the folder '" + file + "' (error 20: Not a directory)");
    EXPECT_EQ(ReadWholeFile(file), "mine");
    Settle(300);
    EXPECT_TRUE(openerOnly.OpenerArguments().empty());
}

TEST_F(OddInputDownload, OddAddressesDownloadOrAreRefusedByTheDownloaderAndNeverRunAnything)
{
    struct Case {
        std::string address;
        bool downloads;
        const char* refusal = "Error: Download failed: ERROR: ";  // and the downloader's "is not a valid URL"
    };
    const std::string metacharacters = "?q=$(touch PWNED1)`touch PWNED2`;touch PWNED3; rm -rf ~";
    const Case cases[] = {
        {server.Url() + "\n", true},  // as a paste with its line break leaves the field
        {server.Url() + "?v=" + std::string(60000 - server.Url().size() - 3, 'a'), true},
        {server.Url() + metacharacters, true},
        {" \t\n ", false, "Error: Please enter URL"},  // nothing but what a paste brought around it
        {"--exec=touch PWNED4", false},
        {"-a /etc/passwd", false},
        {"$(touch PWNED5)", false},
    };
    const std::string here = std::filesystem::current_path().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 80));
        std::filesystem::remove_all(root.Path() + "/out");
        SetFolder(root.Path() + "/out");
        SetAddress(c.address);
        messageBoxes.Clear();
        ClickDownload();
        if (c.downloads) {
            EXPECT_TRUE(messageBoxes.Texts().empty()) << messageBoxes.Texts().front();
            EXPECT_EQ(FilesBelow(root.Path()), std::vector<std::string>{"out/clip.mp4"});
        } else {
            ASSERT_EQ(messageBoxes.Texts().size(), 1u);
            EXPECT_PRED2(StartsWith, messageBoxes.Texts()[0], c.refusal);
            if (std::string(c.refusal).find("Download failed") != std::string::npos) {
                EXPECT_NE(messageBoxes.Texts()[0].find("is not a valid URL"), std::string::npos)
                    << messageBoxes.Texts()[0];
            }
            EXPECT_TRUE(FilesBelow(root.Path()).empty());
        }
    }
    for (const std::string& folder : {here, root.Path(), home.Path()})
        for (const char* name : {"PWNED1", "PWNED2", "PWNED3", "PWNED4", "PWNED5"})
            EXPECT_FALSE(FileExists(folder + "/" + name)) << folder << "/" << name;
    EXPECT_TRUE(std::filesystem::is_directory(home.Path()));
}

}  // namespace
