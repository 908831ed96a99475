#include "ui/DownloadRequest.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <cerrno>
#include <string>

namespace {

wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

// An output template written with '/' before the file name, as this system joins it.
wxString SystemTemplate(const char* utf8)
{
    wxString outputTemplate = W(utf8);
    outputTemplate[outputTemplate.rfind('/')] = platform::PathSeparator;
    return outputTemplate;
}

// A file in a subfolder, as this system writes it.
wxString InFolder(const char* folder, const char* name) { return W(folder) + platform::PathSeparator + W(name); }

struct InputCase {
    const char* folder;
    const char* address;
    const char* expectedProblem;  // nullptr: the download may start
};

TEST(CheckDownloadInput, ReportsTheFolderFirstThenAShortAddress)
{
    const InputCase cases[] = {
        {"", "", "Please select folder to download"},
        {"", "https://example.org/v", "Please select folder to download"},
        {"/tmp", "", "Please enter URL"},
        {"/tmp", "URL", "Please enter URL"},  // the field's initial text
        {"/tmp", "abc", "Please enter URL"},
        {"/tmp", "abcd", nullptr},
        {"/tmp", "    ", nullptr},                           // four spaces pass: the address is not parsed
        {"/tmp", "\xc3\xa9\xc3\xa9\xc3\xa9", "Please enter URL"},  // three letters, six bytes
        {"/tmp", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", nullptr},
        {" ", "abcd", nullptr},  // a folder is not trimmed
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(std::string("folder='") + c.folder + "' address='" + c.address + "'");
        const auto problem = CheckDownloadInput(W(c.folder), W(c.address));
        if (c.expectedProblem)
            EXPECT_EQ(problem.value_or("<none>"), c.expectedProblem);
        else
            EXPECT_FALSE(problem.has_value()) << *problem;
    }
}

struct ArgumentsCase {
    const char* folder;
    const char* address;
    const char* expectedTemplate;
};

TEST(DownloaderArguments, PassEachPartAsOneArgumentWithOptionsEndedBeforeTheAddress)
{
    const ArgumentsCase cases[] = {
        {"/home/a/Videos", "https://example.org/watch?v=1", "/home/a/Videos/%(title)s.%(ext)s"},
        {"/home/a/My Videos", "https://example.org/a b", "/home/a/My Videos/%(title)s.%(ext)s"},
        {"/data/100% real", "abcd", "/data/100%% real/%(title)s.%(ext)s"},
        {"/data/%(id)s", "abcd", "/data/%%(id)s/%(title)s.%(ext)s"},
        {"/data/%%", "abcd", "/data/%%%%/%(title)s.%(ext)s"},
        {"/home/z\xc3\xb6\xc3\xab/\xe8\xa7\x86\xe9\xa2\x91", "abcd", "/home/z\xc3\xb6\xc3\xab/\xe8\xa7\x86\xe9\xa2\x91/%(title)s.%(ext)s"},
        {"/home/a/", "abcd", "/home/a//%(title)s.%(ext)s"},  // the separator is added all the same
        {"/", "abcd", "//%(title)s.%(ext)s"},
        {"/q/it's \"x\" \\y", "abcd", "/q/it's \"x\" \\y/%(title)s.%(ext)s"},
        {"/tmp", "--exec=touch pwned", "/tmp/%(title)s.%(ext)s"},
        {"/tmp", "-abc", "/tmp/%(title)s.%(ext)s"},
        {"/tmp", "    ", "/tmp/%(title)s.%(ext)s"},
        {"/tmp", "a'b\"c\\d $(x) `y` ;z", "/tmp/%(title)s.%(ext)s"},
    };
    for (const ArgumentsCase& c : cases) {
        SCOPED_TRACE(std::string("folder='") + c.folder + "' address='" + c.address + "'");
        const std::vector<wxString> expected{"-o", SystemTemplate(c.expectedTemplate), "--", W(c.address)};
        EXPECT_EQ(DownloaderArguments(W(c.folder), W(c.address), W("youtube-dl")), expected);
    }
}

TEST(FileNameTemplate, LimitsTheTitleInBytesOnlyForYtDlp)
{
    EXPECT_EQ(FileNameTemplate(W("youtube-dl")), "%(title)s.%(ext)s");
    EXPECT_EQ(FileNameTemplate(W("yt-dlp")), "%(title).200B.%(ext)s");
    EXPECT_EQ(DownloaderArguments(W("/data/100%"), W("abcd"), W("yt-dlp")),
              (std::vector<wxString>{"-o", SystemTemplate("/data/100%%/%(title).200B.%(ext)s"), "--", "abcd"}));
}

TEST(FolderNeedsLink, OnlyForAFolderWithADollarOrARelativeOne)
{
    for (const char* folder : {"/home/a/Videos", "/data/100% real", "/data/%(id)s", "/q/~x"})
        EXPECT_FALSE(FolderNeedsLink(W(folder))) << folder;
    for (const char* folder : {"/out/$HOME", "/out/${HOME}/deeper", "/out/price in $", "/out/%(id)s $x", "Videos",
                               "-v", "https://example.org", "~x", " /tmp"})
        EXPECT_TRUE(FolderNeedsLink(W(folder))) << folder;
}

TEST(FolderWithHome, ReadsALeadingTildeAsTheHomeFolderAndNothingElse)
{
    const struct {
        const char* folder;
        const char* home;
        const char* expected;  // nullptr: no home known to stand for it
    } cases[] = {
        {"~", "/home/a", "/home/a"},
        {"~/", "/home/a", "/home/a/"},
        {"~/Videos", "/home/a", "/home/a/Videos"},
        {"~/Videos", "/home/a/", "/home/a/Videos"},
        {"~/Videos", "/", "/Videos"},
        {"~/~", "/home/a", "/home/a/~"},
        {"~Videos", "/home/a", "~Videos"},  // another user's home is not guessed at
        {"~~", "/home/a", "~~"},
        {"Videos/~", "/home/a", "Videos/~"},
        {"/data/~/x", "/home/a", "/data/~/x"},
        {" ~/x", "/home/a", " ~/x"},
        {"~", "", nullptr},
        {"~/Videos", "", nullptr},
        {"Videos", "", "Videos"},
        {"/data/~", "", "/data/~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " with home '" + c.home + "'");
        const std::optional<wxString> folder = FolderWithHome(W(c.folder), W(c.home));
        if (c.expected)
            EXPECT_EQ(folder.value_or("<none>"), W(c.expected));
        else
            EXPECT_FALSE(folder.has_value()) << *folder;
    }
}

TEST(ConfigurationFileNamesOf, FollowsEachDownloadersOwnSearchOrder)
{
    const ConfigurationFileNames ytDlp = ConfigurationFileNamesOf("yt-dlp");
    const std::vector<wxString> ytDlpNames{"yt-dlp.conf", InFolder("yt-dlp", "config"), InFolder("yt-dlp", "config.txt")};
    EXPECT_EQ(ytDlp.user, ytDlpNames);
    EXPECT_EQ(ytDlp.system, ytDlpNames);
    const ConfigurationFileNames youtubeDl = ConfigurationFileNamesOf("youtube-dl");
    EXPECT_EQ(youtubeDl.user, (std::vector<wxString>{InFolder("youtube-dl", "config"), "youtube-dl.conf"}));
    EXPECT_EQ(youtubeDl.system, std::vector<wxString>{"youtube-dl.conf"});
}

TEST(ConfigurationOptions, NameOnlyTheUsersAndTheSystemsOwnFiles)
{
    const struct {
        const char* downloader;
        ConfigurationFiles files;
        std::vector<wxString> expected;
    } cases[] = {
        {"yt-dlp", {}, {"--ignore-config"}},
        {"yt-dlp", {"/h/.config/yt-dlp/config", ""}, {"--ignore-config", "--config-locations", "/h/.config/yt-dlp/config"}},
        {"yt-dlp", {"", "/etc/yt-dlp.conf"}, {"--ignore-config", "--config-locations", "/etc/yt-dlp.conf"}},
        // The downloader gives the file named last the lesser say, as it does with its own search.
        {"yt-dlp",
         {"/h/.config/yt-dlp.conf", "/etc/yt-dlp.conf"},
         {"--ignore-config", "--config-locations", "/h/.config/yt-dlp.conf", "--config-locations", "/etc/yt-dlp.conf"}},
        {"youtube-dl", {}, {"--ignore-config"}},
        {"youtube-dl", {"/h/.config/youtube-dl/config", ""}, {"--config-location", "/h/.config/youtube-dl/config"}},
        {"youtube-dl", {"", "/etc/youtube-dl.conf"}, {"--config-location", "/etc/youtube-dl.conf"}},
        {"youtube-dl", {"/h/.config/youtube-dl.conf", "/etc/youtube-dl.conf"}, {"--config-location", "/h/.config/youtube-dl.conf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.downloader) + " '" + c.files.user.utf8_string() + "' '" + c.files.system.utf8_string() + "'");
        EXPECT_EQ(ConfigurationOptions(c.downloader, c.files), c.expected);
    }
}

TEST(DownloadFailureText, IsEmptyOnlyAfterASuccessfulRun)
{
    platform::ProcessOutcome success;
    success.started = true;
    success.exitedNormally = true;
    EXPECT_FALSE(DownloadFailureText(success).has_value());
}

struct FailureCase {
    const char* name;
    platform::ProcessOutcome outcome;
    const char* expected;
};

platform::ProcessOutcome Exited(int status, std::string errorLine = {}, std::string lastLine = {})
{
    platform::ProcessOutcome outcome;
    outcome.started = true;
    outcome.exitedNormally = true;
    outcome.exitStatus = status;
    outcome.lastErrorLine = std::move(errorLine);
    outcome.lastStandardErrorLine = std::move(lastLine);
    return outcome;
}

platform::ProcessOutcome Killed(int signalNumber, std::string lastLine = {})
{
    platform::ProcessOutcome outcome;
    outcome.started = true;
    outcome.signalNumber = signalNumber;
    outcome.lastStandardErrorLine = std::move(lastLine);
    return outcome;
}

// How the downloader ended could not be learned: never a success.
platform::ProcessOutcome EndUnknown(int errorCode, std::string errorLine = {})
{
    platform::ProcessOutcome outcome;
    outcome.started = true;
    outcome.endUnknownBecause = errorCode;
    outcome.lastErrorLine = std::move(errorLine);
    return outcome;
}

TEST(DownloadFailureText, CarriesTheDownloadersOwnReason)
{
    const FailureCase cases[] = {
        {"error line wins", Exited(1, "ERROR: Unsupported URL: abcd", "see --help"),
         "Download failed: ERROR: Unsupported URL: abcd"},
        {"last line without an error line", Exited(2, "", "usage: youtube-dl [OPTIONS] URL"),
         "Download failed: usage: youtube-dl [OPTIONS] URL"},
        {"only a status", Exited(3), "Download failed: the downloader ended with exit status 3"},
        {"a Windows status code", Exited(static_cast<int>(0xC0000135u)),
         "Download failed: the downloader ended with exit status 0xC0000135"},
        {"minus one", Exited(-1), "Download failed: the downloader ended with exit status 0xFFFFFFFF"},
        {"killed", Killed(9), "Download failed: the downloader was stopped by signal 9"},
        {"killed after a message", Killed(15, "Terminated"), "Download failed: Terminated"},
        {"Latin-1 bytes kept", Exited(1, "ERROR: caf\xe9 cr\xe8me"),
         "Download failed: ERROR: caf\xc3\xa9 cr\xc3\xa8me"},
        {"UTF-8 kept", Exited(1, "ERROR: \xe8\xa7\x86\xe9\xa2\x91"), "Download failed: ERROR: \xe8\xa7\x86\xe9\xa2\x91"},
        {"an end not learned", EndUnknown(ECHILD),
         "Download failed: how the downloader ended could not be learned (error 10: No child processes)"},
        {"an end not learned after a message", EndUnknown(ECHILD, "ERROR: unsupported URL"),
         "Download failed: ERROR: unsupported URL"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadFailureText(c.outcome).value_or("<none>"), W(c.expected));
    }
}

}  // namespace

namespace {

TEST(TrimmedField, DropsSpacesTabsAndLineBreaksAroundTheTextOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {" /home/u/Videos", "/home/u/Videos"},
        {"https://example.org/v\n", "https://example.org/v"},
        {"\t https://example.org/v \r\n", "https://example.org/v"},
        {"/home/u/My  Videos", "/home/u/My  Videos"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimmedField(W(text)), W(trimmed)) << "'" << text << "'";
}

// The system's own words for an error code, which differ between systems.
std::string SystemsReason(int errorCode)
{
    return "error " + std::to_string(errorCode) + ": " + wxSysErrorMsgStr(static_cast<unsigned long>(errorCode)).utf8_string();
}

TEST(FolderFailureText, NamesTheFolderAndTheSystemsReason)
{
    using Kind = platform::FolderFailure::Kind;
    const struct {
        platform::FolderFailure failure;
        std::string text;
    } cases[] = {
        {{Kind::TemporaryFolder, "/nowhere", ENOENT},
         "Could not make a private folder for the downloader in the temporary folder '/nowhere' ("
             + SystemsReason(ENOENT) + ")"},
        {{Kind::TemporaryFolder, "/ro", EROFS},
         "Could not make a private folder for the downloader in the temporary folder '/ro' (" + SystemsReason(EROFS)
             + ")"},
        {{Kind::TemporaryFolder, "/full", ENOSPC},
         "Could not make a private folder for the downloader in the temporary folder '/full' ("
             + SystemsReason(ENOSPC) + ")"},
        {{Kind::UnsafeTemporaryFolder, "/shared", 0},
         "The temporary folder '/shared' is not safe to download through: other users may rename what is in it. Set "
         "TMPDIR to a folder that only you can change."},
        {{Kind::DownloadFolder, "/home/u/a$file", ENOTDIR},
         "Could not use the folder '/home/u/a$file' (" + SystemsReason(ENOTDIR) + ")"},
        {{Kind::DownloadFolder, "/home/u/loop/$x", ELOOP},
         "Could not use the folder '/home/u/loop/$x' (" + SystemsReason(ELOOP) + ")"},
        {{Kind::DownloadFolder, "videos", ENOENT},
         "Could not use the folder 'videos' in the working folder (" + SystemsReason(ENOENT) + ")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderFailureText(c.failure), W(c.text.c_str()));
        platform::ProcessOutcome notStarted;
        notStarted.folderFailure = c.failure;
        EXPECT_EQ(DownloadFailureText(notStarted).value_or("<none>"), W(c.text.c_str())) << "and so after a download";
    }
}

platform::ProcessOutcome FailedWith(std::string errorLine, std::string lastLine = {})
{
    platform::ProcessOutcome outcome;
    outcome.started = true;
    outcome.exitedNormally = true;
    outcome.exitStatus = 1;
    outcome.lastErrorLine = std::move(errorLine);
    outcome.lastStandardErrorLine = std::move(lastLine);
    return outcome;
}

TEST(FailedForTheSystemsReason, OnlyWhereANewerDownloaderCouldNotHelp)
{
    const std::pair<platform::ProcessOutcome, bool> cases[] = {
        {FailedWith("ERROR: unable to open for writing: [Errno 30] Read-only file system: '/m/a.mp4.part'"), true},
        {FailedWith("ERROR: unable to write data: [Errno 28] No space left on device"), true},
        {FailedWith("ERROR: unable to open for writing: [Errno 13] Permission denied: '/m/a.part'"), true},
        {FailedWith("ERROR: unable to create directory [Errno 17] File exists: '/m/x'"), true},
        {FailedWith("ERROR: unable to open for writing: [Errno 36] File name too long: '/m/aaa.part'"), true},
        {FailedWith("ERROR: [WinError 112] There is not enough space on the disk"), true},
        {FailedWith("", "yt-dlp: error: config location /h/.config/yt-dlp.conf does not exist"), true},
        {FailedWith("ERROR: [youtube] abc: Video unavailable"), false},
        {FailedWith("ERROR: Unsupported URL: https://example.org/"), false},
        {FailedWith("ERROR: [generic] Unable to download webpage: HTTP Error 404: Not Found"), false},
        {FailedWith(""), false},
    };
    for (const auto& [outcome, systems] : cases)
        EXPECT_EQ(FailedForTheSystemsReason(outcome), systems) << outcome.lastErrorLine << outcome.lastStandardErrorLine;

    platform::ProcessOutcome succeeded = FailedWith("ERROR: [Errno 30] Read-only file system");
    succeeded.exitStatus = 0;
    EXPECT_FALSE(FailedForTheSystemsReason(succeeded));
}

TEST(DownloaderSettingsFolders, AreEachSettingsFolderAndBothDownloadersFoldersInIt)
{
    const std::vector<wxString> folders = DownloaderSettingsFolders({"/h/.config", "/etc"});
    const std::vector<wxString> expected = {"/h/.config", InFolder("/h/.config", "yt-dlp"),
                                            InFolder("/h/.config", "youtube-dl"), "/etc", InFolder("/etc", "yt-dlp"),
                                            InFolder("/etc", "youtube-dl")};
    EXPECT_EQ(folders, expected);
}

}  // namespace
