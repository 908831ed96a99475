// Which downloader the shared search picks, against a probe that answers from a table of files: the
// one rule both systems follow, with each system's suffix and separator.
#include "platform/ProgramSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using platform::Candidate;

struct SearchCase {
    const char* what;
    std::string ownFolder;
    std::vector<std::string> pathFolders;
    std::map<std::string, Candidate> files;  // every other path is missing
    std::string expectedPath;                // empty: nothing runnable
    std::string expectedName;                // of what was found
    bool sawNotRunnable;
    std::string suffix = "";
    char separator = '/';
};

platform::ProgramSearchResult Search(const SearchCase& c)
{
    std::vector<wxString> folders;
    for (const std::string& folder : c.pathFolders)
        folders.emplace_back(wxString::FromUTF8(folder));
    return platform::SearchForDownloader(wxString::FromUTF8(c.ownFolder), folders, wxString::FromUTF8(c.suffix),
                                         c.separator, [&c](const wxString& path) {
                                             const auto file = c.files.find(path.utf8_string());
                                             return file == c.files.end() ? Candidate::Missing : file->second;
                                         });
}

TEST(ProgramSearch, TakesYtDlpFromAnyFolderBeforeYoutubeDlFromAnEarlierOne)
{
    const std::string own = "/opt/brindlewood", local = "/home/u/.local/bin", system = "/usr/bin";
    const std::vector<std::string> path{local, system};
    constexpr Candidate runs = Candidate::Runnable, cannot = Candidate::NotRunnable;
    const SearchCase cases[] = {
        {"pip's youtube-dl in ~/.local/bin, Debian's yt-dlp in /usr/bin",
         own,
         path,
         {{local + "/youtube-dl", runs}, {system + "/yt-dlp", runs}},
         system + "/yt-dlp",
         "yt-dlp",
         false},
        {"an old youtube-dl beside the program, yt-dlp on PATH",
         own,
         path,
         {{own + "/youtube-dl", runs}, {system + "/yt-dlp", runs}},
         system + "/yt-dlp",
         "yt-dlp",
         false},
        {"yt-dlp beside the program wins over the one on PATH",
         own,
         path,
         {{own + "/yt-dlp", runs}, {local + "/yt-dlp", runs}},
         own + "/yt-dlp",
         "yt-dlp",
         false},
        {"of two yt-dlp on PATH, the earlier",
         own,
         path,
         {{local + "/yt-dlp", runs}, {system + "/yt-dlp", runs}},
         local + "/yt-dlp",
         "yt-dlp",
         false},
        {"both in one folder",
         own,
         path,
         {{local + "/youtube-dl", runs}, {local + "/yt-dlp", runs}},
         local + "/yt-dlp",
         "yt-dlp",
         false},
        {"a lone youtube-dl still runs",
         own,
         path,
         {{system + "/youtube-dl", runs}},
         system + "/youtube-dl",
         "youtube-dl",
         false},
        {"of two youtube-dl, the one beside the program",
         own,
         path,
         {{own + "/youtube-dl", runs}, {local + "/youtube-dl", runs}},
         own + "/youtube-dl",
         "youtube-dl",
         false},
        {"a yt-dlp that cannot run is passed over for one that can",
         own,
         path,
         {{local + "/yt-dlp", cannot}, {system + "/yt-dlp", runs}},
         system + "/yt-dlp",
         "yt-dlp",
         true},
        {"a yt-dlp that cannot run, then youtube-dl",
         own,
         path,
         {{local + "/yt-dlp", cannot}, {system + "/youtube-dl", runs}},
         system + "/youtube-dl",
         "youtube-dl",
         true},
        {"only a youtube-dl that cannot run", own, path, {{local + "/youtube-dl", cannot}}, "", "", true},
        {"nothing at all", own, path, {}, "", "", false},
        {"no folder of its own known",
         "",
         path,
         {{own + "/yt-dlp", runs}, {system + "/youtube-dl", runs}},
         system + "/youtube-dl",
         "youtube-dl",
         false},
        // The package puts the program into /usr/bin, beside Debian's yt-dlp: the one pipx put into
        // ~/.local/bin, earlier on PATH, is the user's choice.
        {"installed into a folder on PATH: PATH's order",
         system,
         path,
         {{system + "/yt-dlp", runs}, {local + "/yt-dlp", runs}},
         local + "/yt-dlp",
         "yt-dlp",
         false},
        {"installed into a folder on PATH, named with a trailing separator there",
         system,
         {local, system + "/"},
         {{system + "/yt-dlp", runs}, {local + "/yt-dlp", runs}},
         local + "/yt-dlp",
         "yt-dlp",
         false},
        {"installed into a folder on PATH, alone there",
         system,
         path,
         {{system + "/yt-dlp", runs}},
         system + "/yt-dlp",
         "yt-dlp",
         false},
        {"Windows: a folder on PATH is the same in any case",
         "C:\\Tools",
         {"C:\\Users\\ann\\bin", "c:\\tools\\"},
         {{"C:\\Tools\\yt-dlp.exe", runs}, {"C:\\Users\\ann\\bin\\yt-dlp.exe", runs}},
         "C:\\Users\\ann\\bin\\yt-dlp.exe",
         "yt-dlp",
         false,
         ".exe",
         '\\'},
        {"Windows: yt-dlp.exe on PATH beats youtube-dl.exe beside the program",
         "C:\\Program Files\\Brindlewood",
         {"C:\\tools\\", "C:\\Windows"},
         {{"C:\\Program Files\\Brindlewood\\youtube-dl.exe", runs}, {"C:\\tools\\yt-dlp.exe", runs}},
         "C:\\tools\\yt-dlp.exe",
         "yt-dlp",
         false,
         ".exe",
         '\\'},
        {"Windows: a lone youtube-dl.exe",
         "C:\\Program Files\\Brindlewood",
         {"C:\\tools"},
         {{"C:\\tools\\youtube-dl.exe", runs}, {"C:\\tools\\yt-dlp", runs}},
         "C:\\tools\\youtube-dl.exe",
         "youtube-dl",
         false,
         ".exe",
         '\\'},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::ProgramSearchResult found = Search(c);
        EXPECT_EQ(found.path.utf8_string(), c.expectedPath);
        if (!c.expectedPath.empty()) {
            EXPECT_EQ(found.name.utf8_string(), c.expectedName);
        }
        EXPECT_EQ(found.sawNotRunnable, c.sawNotRunnable);
    }
}

}  // namespace
