#include "ui/DownloadRequest.h"
#include "ui/DownloaderArguments.h"
#include "ui/FailureTexts.h"
#include "ui/NoteTexts.h"
#include "ui/SettingsFiles.h"
#include "support/WxText.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

// An output template written with '/' before the file name, as this system joins it.
wxString SystemTemplate(const char* utf8)
{
    // Only the last '/' is replaced, the one the program itself adds. In
    // "/home/a//%(title)s.%(ext)s" the first of the two slashes belongs to the user's folder and
    // stays. The text must contain a '/'.
    wxString outputTemplate = W(utf8);
    outputTemplate[outputTemplate.rfind('/')] = platform::PathSeparator;
    return outputTemplate;
}

// A file in a subfolder, as this system writes it.
wxString InFolder(const char* folder, const char* name) { return W(folder) + platform::PathSeparator + W(name); }

// One pair of field contents and the message they should lead to.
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
        {"/tmp", "    ", nullptr},                                 // four spaces pass: the address is not parsed
        {"/tmp", "\xc3\xa9\xc3\xa9\xc3\xa9", "Please enter URL"},  // three letters, six bytes
        {"/tmp", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", nullptr},
        {" ", "abcd", nullptr},  // a folder is not trimmed
        // Two addresses one per line, however they came into the field, never run together.
        {"/tmp", "https://example.org/a\nhttps://example.org/b",
         "Please enter one address at a time: the URL field holds more than one line."},
        {"/tmp", "https://example.org/a\rb",
         "Please enter one address at a time: the URL field holds more than one line."},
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

TEST(FirstLineOfPaste, IsTheFirstLineThatHoldsAnything)
{
    const struct {
        const char* pasted;
        const char* kept;
    } cases[] = {
        {"https://example.org/a", "https://example.org/a"},
        {"https://example.org/a\n", "https://example.org/a"},
        {"https://example.org/a\nhttps://example.org/b\n", "https://example.org/a"},
        {"https://example.org/a\r\nhttps://example.org/b", "https://example.org/a"},
        {"\n \t\r\n  https://example.org/a  \nx", "  https://example.org/a  "},  // blanks trimmed later
        {"\n\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(FirstLineOfPaste(W(c.pasted)), W(c.kept));
    }
}

// The template is written with '/' throughout; the test passes it through SystemTemplate() before
// comparing.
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
        {"/home/z\xc3\xb6\xc3\xab/\xe8\xa7\x86\xe9\xa2\x91", "abcd",
         "/home/z\xc3\xb6\xc3\xab/\xe8\xa7\x86\xe9\xa2\x91/%(title)s.%(ext)s"},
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
        EXPECT_EQ(DownloaderArguments(W(c.folder), W(c.address), platform::DialectOf("youtube-dl")), expected);
    }
}

TEST(FileNameTemplate, LimitsTheTitleInBytesOnlyForYtDlp)
{
    EXPECT_EQ(FileNameTemplate(platform::DialectOf("youtube-dl")), "%(title)s.%(ext)s");
    EXPECT_EQ(FileNameTemplate(platform::DialectOf("yt-dlp")), "%(title).200B.%(ext)s");
    EXPECT_EQ(DownloaderArguments(W("/data/100%"), W("abcd"), platform::DialectOf("yt-dlp")),
              (std::vector<wxString>{"-o", SystemTemplate("/data/100%%/%(title).200B.%(ext)s"), "--", "abcd"}));
}

// yt-dlp writes each downloaded file's final path to a file of the private folder's, named whole
// (a '%' doubled, as in every output template); youtube-dl cannot, and gets nothing.
TEST(DownloadedFilesOptions, AskYtDlpForEachFilesFinalPath)
{
    EXPECT_EQ(DownloadedFilesOptions(platform::DialectOf("yt-dlp"), W("/proc/7/fd/9/downloaded files")),
              (std::vector<wxString>{"--print-to-file", "after_move:filepath", "/proc/7/fd/9/downloaded files"}));
    EXPECT_EQ(DownloadedFilesOptions(platform::DialectOf("yt-dlp"), W("C:\\Temp 100%\\l")),
              (std::vector<wxString>{"--print-to-file", "after_move:filepath", "C:\\Temp 100%%\\l"}));
    EXPECT_TRUE(DownloadedFilesOptions(platform::DialectOf("youtube-dl"), W("/x/l")).empty());
}

// The listing holds one full path on each line, and the result holds bare names in the order
// printed. Paths outside the folder or deeper in it are left out.
TEST(FilesListedIn, TakesOnlyFilesDirectlyInTheFolder)
{
    const wxString folder = W("/proc/7/fd/9");
    const std::string sep(1, static_cast<char>(platform::PathSeparator));
    // The folder must match together with its separator: by its text alone, "/proc/7/fd/9" is also
    // the beginning of "/proc/7/fd/99".
    const std::string printed = "/proc/7/fd/9" + sep
                                + "yt-dlp.conf\n"
                                  "/proc/7/fd/9"
                                + sep
                                + "a clip.mp4\n"
                                  "/proc/7/fd/99"
                                + sep
                                + "config\n"  // another folder
                                  "/proc/7/fd/9"
                                + sep
                                + "sub/config\n"  // deeper
                                  "/elsewhere/yt-dlp.conf.txt\n"
                                  "/proc/7/fd/9"
                                + sep + "caf\xc3\xa9.mp4";  // no line break at the end
    // The last name has no line break after it and must still be found, with its accented letter
    // decoded as UTF-8.
    EXPECT_EQ(FilesListedIn(printed, folder),
              (std::vector<wxString>{"yt-dlp.conf", "a clip.mp4", W("caf\xc3\xa9.mp4")}));
    EXPECT_TRUE(FilesListedIn("", folder).empty());
}

// The argument lists names the same folder goes by, and one match is enough to add "config" and
// "config.txt". Names are compared whole, so "yt-dlp2" does not count as "yt-dlp".
TEST(NamesReadAsSettings, AreYtDlpsOwnEverywhereAndConfigInItsFolders)
{
    const std::vector<wxString> anywhere{"yt-dlp.conf", "yt-dlp.conf.txt"};
    const std::vector<wxString> inItsFolder{"yt-dlp.conf", "yt-dlp.conf.txt", "config", "config.txt"};
    EXPECT_EQ(NamesReadAsSettings({"Videos", "Videos"}), anywhere);
    EXPECT_EQ(NamesReadAsSettings({"yt-dlp", "stuff"}), inItsFolder) << "reached through a link of that name";
    EXPECT_EQ(NamesReadAsSettings({"link", ".yt-dlp"}), inItsFolder);
    EXPECT_EQ(NamesReadAsSettings({"youtube-dl", "yt-dlp2"}), anywhere);
}

// The mark goes before the last extension only, so "yt-dlp.conf.txt" keeps its ".txt" and the rest
// counts as the name. The first attempt has no number, and later ones carry theirs, as in
// "(downloaded 3)", to get past names already taken.
TEST(NameNotReadAsSettings, MarksTheNameBeforeItsExtension)
{
    const struct {
        const char* name;
        int attempt;
        const char* renamed;
    } cases[] = {
        {"yt-dlp.conf", 1, "yt-dlp (downloaded).conf"},
        {"yt-dlp.conf.txt", 1, "yt-dlp.conf (downloaded).txt"},
        {"config", 1, "config (downloaded)"},
        {"config.txt", 3, "config (downloaded 3).txt"},
    };
    // Asking for a folder named "yt-dlp" gives the longer list of four names, so the check below
    // covers each name that could be read as settings.
    const std::vector<wxString> settingsNames = NamesReadAsSettings({"yt-dlp"});
    for (const auto& c : cases) {
        EXPECT_EQ(NameNotReadAsSettings(W(c.name), c.attempt), W(c.renamed));
        // A new name that was itself on the list would defeat the renaming.
        EXPECT_EQ(std::find(settingsNames.begin(), settingsNames.end(), W(c.renamed)), settingsNames.end());
    }
}

// Each entry holds the old name, the new name and an error code. Code 0 means the file was renamed
// and the text reports it; any other code means it still has its old name, so the text gives the
// reason and asks the user to act. With no entries there is no text at all.
TEST(RenamedSettingsFilesText, SaysWhatWasRenamedAndWhyOrWhatTheUserShouldDo)
{
    EXPECT_FALSE(RenamedSettingsFilesText({}, W("/home/u")).has_value());
    EXPECT_EQ(
        RenamedSettingsFilesText({{"yt-dlp.conf", "yt-dlp (downloaded).conf", 0}}, W("~")).value_or("<none>"),
        W("The downloaded file \"yt-dlp.conf\" in \"~\" was renamed to \"yt-dlp (downloaded).conf\": yt-dlp reads "
          "a file of that name as its settings, and would run the commands in it."));
    EXPECT_EQ(RenamedSettingsFilesText({{"config", "config (downloaded 100)", EACCES}}, W("/h/yt-dlp"))
                  .value_or("<none>"),
              W(("The downloaded file \"config\" in \"/h/yt-dlp\" could not be renamed (error " + std::to_string(EACCES)
                 + ": " + wxSysErrorMsgStr(EACCES).utf8_string()
                 + "). yt-dlp reads a file of that name as its settings, and would run the commands in it: please "
                   "rename or remove it.")
                    .c_str()));
}

// The tilde counts only when it is the whole text or is followed by '/'. The join leaves one
// separator whether or not the home folder ends in one: "/home/a/" gives "/home/a/Videos", and "/"
// gives "/Videos".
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
    // An unknown home folder matters only to rows that need it: "~/Videos" then gives no result,
    // while "Videos" and "/data/~" come back unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " with home '" + c.home + "'");
        const std::optional<wxString> folder = FolderWithHome(W(c.folder), W(c.home));
        if (c.expected)
            EXPECT_EQ(folder.value_or("<none>"), W(c.expected));
        else
            EXPECT_FALSE(folder.has_value()) << *folder;
    }
}

// What each downloader can do is learned from its name once, when it is found.
TEST(DialectOf, TellsWhatEachDownloaderCanDoAndWhereItLooksForSettings)
{
    const std::vector<wxString> ytDlpNames{"yt-dlp.conf", InFolder("yt-dlp", "config"),
                                           InFolder("yt-dlp", "config.txt")};
    const struct {
        const char* name;
        bool cutsTitlesInBytes, printsFilesWritten, readsSeveralSettingsFiles;
        std::vector<wxString> userSettingsNames, systemSettingsNames;
    } cases[] = {
        {"yt-dlp", true, true, true, ytDlpNames, ytDlpNames},
        {"youtube-dl", false, false, false, {InFolder("youtube-dl", "config"), "youtube-dl.conf"}, {"youtube-dl.conf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::DownloaderDialect dialect = platform::DialectOf(c.name);
        EXPECT_EQ(dialect.cutsTitlesInBytes, c.cutsTitlesInBytes);
        EXPECT_EQ(dialect.printsFilesWritten, c.printsFilesWritten);
        EXPECT_EQ(dialect.readsSeveralSettingsFiles, c.readsSeveralSettingsFiles);
        EXPECT_EQ(dialect.userSettingsNames, c.userSettingsNames);
        EXPECT_EQ(dialect.systemSettingsNames, c.systemSettingsNames);
        EXPECT_TRUE(dialect.utf8OutputOptions.empty()) << "the system that finds it says";
    }
}

TEST(ConfigurationOptions, NameOnlyTheUsersAndTheSystemsOwnFiles)
{
    const struct {
        const char* downloader;
        ConfigurationFiles files;
        std::vector<wxString> expected;
    } cases[] = {
        {"yt-dlp", {}, {"--ignore-config"}},
        {"yt-dlp",
         {"/h/.config/yt-dlp/config", ""},
         {"--ignore-config", "--config-locations", "/h/.config/yt-dlp/config"}},
        {"yt-dlp", {"", "/etc/yt-dlp.conf"}, {"--ignore-config", "--config-locations", "/etc/yt-dlp.conf"}},
        // The downloader gives the file named last the lesser say, as it does with its own search.
        {"yt-dlp",
         {"/h/.config/yt-dlp.conf", "/etc/yt-dlp.conf"},
         {"--ignore-config", "--config-locations", "/h/.config/yt-dlp.conf", "--config-locations", "/etc/yt-dlp.conf"}},
        {"youtube-dl", {}, {"--ignore-config"}},
        {"youtube-dl", {"/h/.config/youtube-dl/config", ""}, {"--config-location", "/h/.config/youtube-dl/config"}},
        {"youtube-dl", {"", "/etc/youtube-dl.conf"}, {"--config-location", "/etc/youtube-dl.conf"}},
        {"youtube-dl",
         {"/h/.config/youtube-dl.conf", "/etc/youtube-dl.conf"},
         {"--config-location", "/h/.config/youtube-dl.conf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.downloader) + " '" + c.files.user.utf8_string() + "' '"
                     + c.files.system.utf8_string() + "'");
        EXPECT_EQ(ConfigurationOptions(platform::DialectOf(c.downloader), c.files), c.expected);
    }
}

// Started and ended normally, with everything else left as constructed, is what counts as success.
// The tables below set one or more of the other members.
TEST(DownloadFailureText, IsEmptyOnlyAfterASuccessfulRun)
{
    platform::ProcessOutcome success;
    success.started = true;
    success.exitedNormally = true;
    EXPECT_FALSE(DownloadFailureText(success).has_value());
}

// The name is for the failure output only. The expected text is UTF-8, whatever bytes the outcome
// holds.
struct FailureCase {
    const char* name;
    platform::ProcessOutcome outcome;
    const char* expected;
};

// The lines are plain byte strings and not wxStrings, so that a case can hold Latin-1 or broken
// UTF-8 just as a downloader might write it.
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

// Leaves exitedNormally alone: a process ended by a signal has no exit status to report.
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

// The first source that has something to say wins: the error line, then the last line of standard
// error, and only then the signal or the status. So "Terminated" is shown for signal 15, while
// signal 9 without any output is reported by its number.
TEST(DownloadFailureText, CarriesTheDownloadersOwnReason)
{
    // Small statuses are shown in decimal and negative ones as 32-bit hexadecimal, so -1 reads
    // 0xFFFFFFFF. In the decoding rows, a line with a valid multi-byte character is taken as UTF-8
    // and each bad byte is replaced on its own; without one, the bytes are read as Latin-1. The
    // literal with the direction control is split in two because a hexadecimal escape would
    // otherwise swallow the '4' after it.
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
        {"direction controls shown, never obeyed",
         Exited(1, "ERROR: unable to open \xe2\x80\xae"
                   "4pm.exe\xe2\x80\xac x"),
         "Download failed: ERROR: unable to open <U+202E>4pm.exe<U+202C> x"},
        {"UTF-8 kept", Exited(1, "ERROR: \xe8\xa7\x86\xe9\xa2\x91"),
         "Download failed: ERROR: \xe8\xa7\x86\xe9\xa2\x91"},
        {"one stray byte in UTF-8 replaced alone", Exited(1, "ERROR: \xe8\xa7\x86 caf\xe9 \xc3\xa9"),
         "Download failed: ERROR: \xe8\xa7\x86 caf\xef\xbf\xbd \xc3\xa9"},
        {"a cut character and an overlong form replaced byte by byte", Exited(1, "ERROR: \xe8\xa7 \xc0\xaf \xc3\xa9"),
         "Download failed: ERROR: \xef\xbf\xbd\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd \xc3\xa9"},
        {"an end not learned after a message", EndUnknown(ECHILD, "ERROR: unsupported URL"),
         "Download failed: ERROR: unsupported URL"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadFailureText(c.outcome).value_or("<none>"), W(c.expected));
    }
    // The system's own text for the error, which differs between systems.
    EXPECT_EQ(DownloadFailureText(EndUnknown(ECHILD)).value_or("<none>"),
              W(("Download failed: how the downloader ended could not be learned (error " + std::to_string(ECHILD)
                 + ": " + wxSysErrorMsgStr(ECHILD).utf8_string() + ")")
                    .c_str()));
}

}  // namespace

namespace {

// Invisible characters go the same way as spaces, but only at the ends: a zero-width space inside
// "/a/b" stays, as do two spaces inside a name. The kinds may be mixed in any order, so trimming
// spaces first and marks afterwards would leave some behind. The tag character takes two units
// where wchar_t has 16 bits, and both have to go.
TEST(TrimmedField, DropsSpacesTabsAndLineBreaksAroundTheTextOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {" /home/u/Videos", "/home/u/Videos"},
        {"https://example.org/v\n", "https://example.org/v"},
        {"\t https://example.org/v \r\n", "https://example.org/v"},
        {"/home/u/My  Videos", "/home/u/My  Videos"},
        {"   ", ""},
        {"", ""},
        {"/home/u/Videos\xe2\x80\x8b", "/home/u/Videos"},  // a zero-width space
        {"\xef\xbb\xbf\xe2\x80\x8e https://example.org/v\xe2\x80\x8f",
         "https://example.org/v"},  // a byte-order mark, direction marks
        {"\xe2\x81\xa0 /a\xe2\x80\x8b/b \xf3\xa0\x80\x81",
         "/a\xe2\x80\x8b/b"},  // a word joiner, a tag outside the basic plane
        {"\xe2\x80\x8b", ""},
        {"/home/u/caf\xc3\xa9", "/home/u/caf\xc3\xa9"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimmedField(W(text)), W(trimmed)) << "'" << text << "'";
}

// The system's own words for an error code, which differ between systems.
std::string SystemsReason(int errorCode)
{
    return "error " + std::to_string(errorCode) + ": "
           + wxSysErrorMsgStr(static_cast<unsigned long>(errorCode)).utf8_string();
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
         "Could not make a private folder for the downloader in the temporary folder '/full' (" + SystemsReason(ENOSPC)
             + ")"},
        {{Kind::UnsafeTemporaryFolder, "/shared", 0},
         "The temporary folder '/shared' is not safe to download through: other users may rename what is in it. Set "
         "TMPDIR to a folder that only you can change."},
        {{Kind::DownloadFolder, "/home/u/a$file", ENOTDIR},
         "Could not use the folder '/home/u/a$file' (" + SystemsReason(ENOTDIR) + ")"},
        {{Kind::DownloadFolder, "/home/u/loop/$x", ELOOP},
         "Could not use the folder '/home/u/loop/$x' (" + SystemsReason(ELOOP) + ")"},
        {{Kind::DownloadFolder, "videos", ENOENT},
         "Could not use the folder 'videos' in the working folder (" + SystemsReason(ENOENT) + ")"},
        {{Kind::SettingsFolder, "/h/a/../lnk", 0},
         "Please choose another folder: the downloader reads its settings from \"/h/a/../lnk\", and a download there "
         "could change them."},
        {{Kind::CodeFolder, "/h/.config/yt-dlp/plugins", 0},
         "Please choose another folder: the downloader runs code it finds in \"/h/.config/yt-dlp/plugins\", so a "
         "download there could make it run commands."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderFailureText(c.failure), W(c.text.c_str()));
        platform::ProcessOutcome notStarted;
        notStarted.folderFailure = c.failure;
        EXPECT_EQ(DownloadFailureText(notStarted).value_or("<none>"), W(c.text.c_str())) << "and so after a download";
    }
}

// Builds a run that ended by itself with status 1, so that only the text of the two lines decides
// the answer.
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

// The answer comes from the text, since the exit status is 1 in every row. A complete "[Errno 28]"
// or "[WinError 112]" marks the system's own reason, whereas "[Errno 2x]" is not a number and does
// not count. A settings file that does not exist counts as well, and is found in the last line
// when there is no error line.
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
        {FailedWith("ERROR: unable to open for writing: [Errno 2] No such file or directory: '/m/gone/a.part'"), true},
        {FailedWith("ERROR: unable to create directory [Errno 20] Not a directory: '/m/file/x'"), true},
        {FailedWith("ERROR: unable to open for writing: [Errno 40] Too many levels of symbolic links: '/m/l'"), true},
        {FailedWith("ERROR: unable to write data: [Errno 5] Input/output error"), true},
        {FailedWith("ERROR: unable to rename file: [Errno 1] Operation not permitted: '/m/a.part'"), true},
        {FailedWith("ERROR: unable to open for writing: [Errno 2] No such file or directory: 'Q:\\\\a.part'"), true},
        {FailedWith("ERROR: unable to create directory [WinError 3] The system cannot find the path specified: 'CON'"),
         true},
        {FailedWith("ERROR: [youtube] abc: Video unavailable"), false},
        {FailedWith("ERROR: [generic] HTTP Error 403: [Errno 2x] not the system's"), false},
        {FailedWith("ERROR: Unsupported URL: https://example.org/"), false},
        {FailedWith("ERROR: [generic] Unable to download webpage: HTTP Error 404: Not Found"), false},
        {FailedWith(""), false},
    };
    for (const auto& [outcome, systems] : cases)
        EXPECT_EQ(FailedForTheSystemsReason(outcome), systems)
            << outcome.lastErrorLine << outcome.lastStandardErrorLine;

    // The same kind of text after status 0 is not a failure, so the status has to be looked at
    // before the words.
    platform::ProcessOutcome succeeded = FailedWith("ERROR: [Errno 30] Read-only file system");
    succeeded.exitStatus = 0;
    EXPECT_FALSE(FailedForTheSystemsReason(succeeded));
}

// The reasons as yt-dlp gave them (2023.03.04, Debian 12's, and 2026.10.26, Debian's newest), run
// against a server on 127.0.0.1: a port nothing listens on, a missing file, a settings file given
// with --config-locations that holds an unclosed quotation mark, a title a Latin-1 locale cannot
// write; and the failures a newer release exists to mend, as yt-dlp words them.
TEST(NewerDownloaderMayHelp, OnlyAfterAReasonANewerReleaseCouldMend)
{
    const std::pair<platform::ProcessOutcome, bool> cases[] = {
        {FailedWith("ERROR: [generic] None: Unable to download webpage: <urlopen error [Errno 111] Connection refused> "
                    "(caused by URLError(ConnectionRefusedError(111, 'Connection refused')))"),
         false},
        {FailedWith(
             "ERROR: [generic] x: Unable to download webpage: HTTPConnection(host='127.0.0.1', port=1): Failed "
             "to establish a new connection: [Errno 111] Connection refused (caused by TransportError(\"HTTPConnection("
             "host='127.0.0.1', port=1): Failed to establish a new connection: [Errno 111] Connection "
             "refused\"))"),
         false},
        {FailedWith("ERROR: [generic] None: Unable to download webpage: HTTP Error 404: File not found (caused by "
                    "<HTTPError 404: 'File not found'>); please report this issue on  "
                    "https://github.com/yt-dlp/yt-dlp/issues?q= , filling out the appropriate issue template. "
                    "Confirm you are on the latest version using  yt-dlp -U"),
         false},
        {FailedWith("ERROR: [generic] missing: Unable to download webpage: HTTP Error 404: File not found (caused by "
                    "<HTTPError 404: File not found>)"),
         false},
        {FailedWith("", "yt-dlp: error: Unable to parse \"/h/.config/yt-dlp/config\": No closing quotation"), false},
        {FailedWith("ERROR: 'latin-1' codec can't encode characters in position 19-22: ordinal not in range(256)"),
         false},
        {FailedWith("ERROR: [generic] None: Unable to download webpage: <urlopen error [Errno -2] Name or service not "
                    "known>"),
         false},
        {FailedWith("ERROR: unable to open for writing: [Errno 30] Read-only file system: '/m/a.mp4.part'"), false},
        {FailedWith("ERROR: Unsupported URL: http://127.0.0.1:18731/page.html"), true},
        {FailedWith("ERROR: [youtube] dQw4w9WgXcQ: Unable to extract uploader id; please report this issue on  "
                    "https://github.com/yt-dlp/yt-dlp/issues?q= , filling out the appropriate issue template."),
         true},
        {FailedWith("ERROR: [youtube] dQw4w9WgXcQ: Sign in to confirm you\xe2\x80\x99re not a bot. Use "
                    "--cookies-from-browser or --cookies for the authentication."),
         true},
        {FailedWith("ERROR: [generic] clip: Unable to download webpage: HTTP Error 403: Forbidden (caused by "
                    "<HTTPError 403: Forbidden>)"),
         true},
        {FailedWith("ERROR: [youtube] dQw4w9WgXcQ: Requested format is not available. Use --list-formats for a list "
                    "of available formats",
                    "WARNING: [youtube] dQw4w9WgXcQ: nsig extraction failed: You may experience throttling for some "
                    "formats"),
         true},
        {FailedWith("", "WARNING: [youtube] nsig extraction failed: Some formats may be missing"), true},
        {FailedWith(""), true},
    };
    for (const auto& [outcome, mayHelp] : cases)
        EXPECT_EQ(NewerDownloaderMayHelp(outcome), mayHelp) << outcome.lastErrorLine << outcome.lastStandardErrorLine;

    platform::ProcessOutcome succeeded = FailedWith("ERROR: Unsupported URL: https://example.org/");
    succeeded.exitStatus = 0;
    EXPECT_FALSE(NewerDownloaderMayHelp(succeeded));
}

// Each folder is followed directly by its two subfolders, so two folders give six entries. The
// subfolders are listed by name alone, as these paths need not exist.
TEST(DownloaderSettingsFolders, AreEachSettingsFolderAndBothDownloadersFoldersInIt)
{
    const std::vector<wxString> folders = DownloaderSettingsFolders({"/h/.config", "/etc"});
    const std::vector<wxString> expected = {"/h/.config",
                                            InFolder("/h/.config", "yt-dlp"),
                                            InFolder("/h/.config", "youtube-dl"),
                                            "/etc",
                                            InFolder("/etc", "yt-dlp"),
                                            InFolder("/etc", "youtube-dl")};
    EXPECT_EQ(folders, expected);
}

}  // namespace
