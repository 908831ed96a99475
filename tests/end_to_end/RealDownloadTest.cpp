// The real downloader, through the dialog, fetching a file served from 127.0.0.1.
#include "support/DialogFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateHome.h"
#include "support/RealDownloader.h"
#include "support/ScopedEnvironment.h"
#include "support/StandIns.h"
#include "support/TempDir.h"

#include <wx/checkbox.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

class RealDownload : public DialogTest {
protected:
    RealDownloaderOnPath realDownloader;
};

// The string constructor can only repeat a single char, while these pieces are several bytes long:
// three for a character in UTF-8, nine once percent-encoded. A count of zero or less gives an
// empty string.
std::string Times(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST_F(RealDownload, PutsTheServedFileIntoTheChosenFolderUnderItsTitle)
{
    const std::string body = SomeBytes(std::size_t{300} * 1024);
    LocalHttpServer server("/sample%20clip.mp4", "video/mp4", body);
    PrivateHome home;
    // The real downloader; only the file manager is a stand-in.
    StandIns standIns(StandIns::OpenerOnly());

    TempDir root;
    // The name holds what the downloader's output template would expand, "%(id)s" and a bare "%",
    // next to UTF-8 bytes; all of it must come through literally as a folder name.
    const std::string folder = root.MakeFolder("my %(id)s 100% \xc3\xa9t\xc3\xa9");
    SetFolder(folder);
    SetAddress(server.Url());
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();

    // Each box is reported with its text, and the test goes on to check the files as well.
    for (const auto& box : messageBoxes.Shown())
        ADD_FAILURE() << box.caption << ": " << box.message;
    // Listing from the root rather than from the chosen folder also catches a file put beside that
    // folder, or a second file left with the download. The "%20" of the address has become a
    // space.
    EXPECT_EQ(FilesBelow(root.Path()), std::vector<std::string>{"my %(id)s 100% \xc3\xa9t\xc3\xa9/sample clip.mp4"});
    EXPECT_TRUE(ReadWholeFile(folder + "/sample clip.mp4") == body) << "the bytes differ from those served";
    // The file manager is a separate process that may record its argument after the click has
    // returned, so the test waits for it before comparing.
    ASSERT_TRUE(WaitUntil([&] { return !standIns.OpenerArguments().empty(); }));
    EXPECT_EQ(standIns.OpenerArguments(), std::vector<std::string>{folder});
}

// A 64 KiB file system of the user's own (as a runtime folder is), filled to the last byte; unmounted
// with the test. Mounting needs root.
class FullSmallFolder {
public:
    FullSmallFolder()
    {
        mounted_ = mount("tmpfs", folder_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") == 0;
        if (!mounted_)
            return;
        const int fd = open((folder_.Path() + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
        }
        while (fd >= 0 && write(fd, block.data(), 1) > 0) {
        }
        if (fd >= 0)
            close(fd);
    }
    ~FullSmallFolder()
    {
        if (mounted_)
            umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    FullSmallFolder(const FullSmallFolder&) = delete;
    FullSmallFolder& operator=(const FullSmallFolder&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return folder_.Path(); }

private:
    TempDir folder_;
    bool mounted_ = false;
};

// The list of downloaded files goes to the private folder, in the runtime folder: when that is full,
// the download has still finished, and is told as finished, with the folder that is full named.
TEST_F(RealDownload, AFullRuntimeFolderIsToldAsSuchAndTheFinishedDownloadAsFinished)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    FullSmallFolder runtime;
    ASSERT_TRUE(runtime.Mounted()) << "mount: " << std::strerror(errno);
    ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.Path());
    const std::string body = SomeBytes(std::size_t{100} * 1024);
    LocalHttpServer server("/small.mp4", "video/mp4", body);
    PrivateHome home;
    StandIns standIns(StandIns::OpenerOnly());
    TempDir root;
    SetFolder(root.Path());
    SetAddress(server.Url());
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();

    EXPECT_EQ(messageBoxes.Texts(),
              std::vector<std::string>{"Brindlewood: The download into \"" + root.Path()
                                       + "\" has finished, but Brindlewood could not write down which files it "
                                         "downloaded: the folder \""
                                       + runtime.Path() + "\" is full. Please make room there."});
    ASSERT_FALSE(messageBoxes.Shown().empty());
    EXPECT_TRUE(messageBoxes.Shown()[0].style & wxICON_WARNING);
    EXPECT_EQ(FilesBelow(root.Path()), std::vector<std::string>{"small.mp4"});
    EXPECT_TRUE(ReadWholeFile(root.Path() + "/small.mp4") == body) << "the bytes differ from those served";
    ASSERT_TRUE(WaitUntil([&] { return !standIns.OpenerArguments().empty(); })) << "the folder was opened";
    EXPECT_EQ(standIns.OpenerArguments(), std::vector<std::string>{root.Path()});
}

// A second download of the same file finds it there: that is said, and the folder still opened.
TEST_F(RealDownload, SaysAFileWasThereAlreadyAndStillOpensTheFolder)
{
    const std::string body = SomeBytes(std::size_t{32} * 1024);
    LocalHttpServer server("/small.mp4", "video/mp4", body);
    PrivateHome home;
    StandIns standIns(StandIns::OpenerOnly());
    TempDir root;
    SetFolder(root.Path());
    SetAddress(server.Url());
    ClickDownload();
    ASSERT_TRUE(messageBoxes.Shown().empty()) << messageBoxes.Texts().at(0);
    dialog->OpenFolderCheckBox->SetValue(true);
    ClickDownload();

    EXPECT_EQ(messageBoxes.Texts(), std::vector<std::string>{"Brindlewood: The file was in \"" + root.Path()
                                                             + "\" already, so it was not downloaded again."});
    ASSERT_FALSE(messageBoxes.Shown().empty());
    EXPECT_TRUE(messageBoxes.Shown()[0].style & wxICON_INFORMATION);
    EXPECT_EQ(FilesBelow(root.Path()), std::vector<std::string>{"small.mp4"});
    ASSERT_TRUE(WaitUntil([&] { return !standIns.OpenerArguments().empty(); })) << "the folder was opened";
    EXPECT_EQ(standIns.OpenerArguments(), std::vector<std::string>{root.Path()});
}

TEST_F(RealDownload, ShortensATitleTooLongForAFileNameAndKeepsOneThatFits)
{
    // The downloader names a directly served file after the last part of its address, decoded.
    const std::string kanji = "\xe6\xbc\xa2", kanjiEncoded = "%E6%BC%A2";
    // The limit is 200 bytes before the extension, counted in bytes and not in characters. A kanji
    // takes 3, so 66 of them make 198 and a 67th would reach 201: the cut falls at 198 rather than
    // inside a character. "ab" with 66 kanji is exactly 200 and stays as it is.
    const struct {
        const char* name;
        std::string path;
        std::string file;
    } cases[] = {
        {"300 Latin letters", "/" + std::string(300, 'a') + ".mp4", std::string(200, 'a') + ".mp4"},
        {"120 CJK characters (360 bytes), cut at a character's end", "/" + Times(kanjiEncoded, 120) + ".mp4",
         Times(kanji, 66) + ".mp4"},
        {"a title of 200 bytes stays whole", "/ab" + Times(kanjiEncoded, 66) + ".mp4",
         "ab" + Times(kanji, 66) + ".mp4"},
    };
    const std::string body = SomeBytes(std::size_t{32} * 1024);
    PrivateHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.path, "video/mp4", body);
        // A fresh folder for each case, so that the listing below can demand exactly one file.
        TempDir root;
        SetFolder(root.Path());
        SetAddress(server.Url());
        // The dialog and its recorded boxes are shared by the cases; without this, one case's
        // error would be reported again under the next.
        messageBoxes.Clear();
        ClickDownload();
        for (const std::string& text : messageBoxes.Texts())
            ADD_FAILURE() << text;
        EXPECT_EQ(FilesBelow(root.Path()), std::vector<std::string>{c.file});
        EXPECT_TRUE(ReadWholeFile(root.Path() + "/" + c.file) == body) << "the bytes differ from those served";
    }
}

TEST_F(RealDownload, ReportsTheDownloadersErrorForAMissingFile)
{
    LocalHttpServer server("/sample.mp4", "video/mp4", "x");
    PrivateHome home;
    TempDir root;
    SetFolder(root.Path());
    SetAddress(server.Url() + ".gone");
    ClickDownload();
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(messageBoxes.Shown()[0].caption, "Error");
    EXPECT_EQ(messageBoxes.Shown()[0].message.rfind("Download failed: ERROR: ", 0), 0u)
        << messageBoxes.Shown()[0].message;
    EXPECT_NE(messageBoxes.Shown()[0].message.find("404"), std::string::npos) << messageBoxes.Shown()[0].message;
    EXPECT_EQ(messageBoxes.Shown()[0].message.find(" old; "), std::string::npos)
        << "no newer downloader serves a file the server does not have";
    EXPECT_TRUE(FilesBelow(root.Path()).empty());
}

// A page with no video on it is a failure a newer yt-dlp may mend (sites change): the box names this
// one's age when it is old, and for Debian's package says how to get a newer one on this release.
TEST_F(RealDownload, TellsAnOldPackagedDownloadersAgeAndTheWayToANewerOne)
{
    LocalHttpServer server("/page.html", "text/html",
                           "<html><head><title>x</title></head><body>no video</body></html>");
    PrivateHome home;
    TempDir root;
    SetFolder(root.Path());
    SetAddress(server.Url());
    ClickDownload();
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    const std::string& message = messageBoxes.Shown()[0].message;
    RecordProperty("box", message);
    EXPECT_EQ(message.rfind("Download failed: ERROR: Unsupported URL: " + server.Url(), 0), 0u) << message;
    const std::string packaged = ReadWholeFile("/var/lib/dpkg/info/yt-dlp.list");
    const std::string release = ReadWholeFile("/etc/os-release");
    const bool old = message.find(" old; a newer yt-dlp may fix this.") != std::string::npos;
    if (!old || packaged.find("/usr/bin/yt-dlp\n") == std::string::npos)
        GTEST_SKIP() << "the system's yt-dlp is not an old Debian package here: " << message;
    // Debian 13's backports carry a current yt-dlp; Debian 12's stopped at one more than a year old.
    const std::string advice = release.find("VERSION_CODENAME=trixie") != std::string::npos
                                   ? "run \"sudo apt install -t trixie-backports yt-dlp\""
                                   : "run \"sudo apt install pipx\" and then \"pipx install yt-dlp\"";
    EXPECT_NE(message.find(advice), std::string::npos) << message;
}

TEST_F(RealDownload, ReportsTheWholeReasonWhenTheServerStopsHalfway)
{
    // Half of 128 * 1024 bytes is 65536, the number looked for in the message below.
    LocalHttpServer server("/sample.mp4", "video/mp4", SomeBytes(std::size_t{128} * 1024),
                           LocalHttpServer::Delivery::HalfThenClose);
    PrivateHome home;
    TempDir root;
    SetFolder(root.Path());
    SetAddress(server.Url());
    ClickDownload();
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    const std::string& message = messageBoxes.Shown()[0].message;
    EXPECT_EQ(message.rfind("Download failed: ERROR: ", 0), 0u) << message;
    // The downloader's own words, whichever of its wordings it uses: how much arrived.
    EXPECT_NE(message.find("Got error: "), std::string::npos) << message;
    EXPECT_NE(message.find("65536"), std::string::npos) << message;
    // Only the finished name must be absent; a partial file under another name would not fail this
    // test.
    EXPECT_FALSE(FileExists(root.Path() + "/sample.mp4"));
}

}  // namespace
