#include "platform/DownloaderNotes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DownloaderNotes NotesOf(const std::string& output, const std::string& errors, std::size_t piece)
{
    DownloaderNotesReader reader;
    for (std::size_t at = 0; at < output.size(); at += piece)
        reader.FeedOutput(output.data() + at, std::min(piece, output.size() - at));
    for (std::size_t at = 0; at < errors.size(); at += piece)
        reader.FeedErrors(errors.data() + at, std::min(piece, errors.size() - at));
    return reader.Finish();
}

// The downloaders' wordings over the years, and lines that only look like them.
TEST(DownloaderNotes, TellFormatsLeftUnmergedAndAFileThatWasThereFromEitherDownloadersWords)
{
    const struct {
        const char* name;
        std::string output, errors;
        bool unmerged, already;
    } cases[] = {
        {"yt-dlp", "",
         "WARNING: You have requested merging of multiple formats but ffmpeg is not installed. The formats won't be "
         "merged\n",
         true, false},
        {"youtube-dl", "",
         "WARNING: You have requested multiple formats but ffmpeg or avconv are not installed. The formats won't be "
         "merged.\n",
         true, false},
        {"unterminated, coloured label removed", "", "WARNING: ffmpeg is missing; the formats will not be merged", true,
         false},
        {"merged, but for data's sake, not ffmpeg's", "",
         "WARNING: ... The formats won't be merged to prevent data corruption.\n", false, false},
        {"not a warning", "", "[info] ffmpeg: the formats won't be merged\n", false, false},
        {"on standard output", "WARNING: ffmpeg is not installed. The formats won't be merged\n", "", false, false},
        {"already there", "[download] /v/a.mp4 has already been downloaded\n", "", false, true},
        {"already there and merged", "[download] /v/a.mkv has already been downloaded and merged\r\n", "", false, true},
        {"a name it cannot write", "[download] The file has already been downloaded\n", "", false, true},
        {"after a progress line", "[download]  50.0% of 1MiB\r[download] /v/a.mp4 has already been downloaded", "",
         false, true},
        {"a title that says so", "[download] Destination: /v/has already been downloaded.mp4\n", "", false, false},
        {"on standard error", "", "[download] /v/a.mp4 has already been downloaded\n", false, false},
        {"both", "[download] /v/a.mp4 has already been downloaded\n",
         "WARNING: ffmpeg is not installed. The formats won't be merged\n", true, true},
    };
    for (const auto& c : cases) {
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
            const DownloaderNotes notes = NotesOf(c.output, c.errors, piece);
            EXPECT_EQ(notes.formatsLeftUnmerged, c.unmerged);
            EXPECT_EQ(notes.alreadyDownloaded, c.already);
        }
    }
}

// yt-dlp's warning since 2025.11, on standard error, after a YouTube address, whatever came after.
TEST(DownloaderNotes, TellThatNoJavaScriptRuntimeWasFound)
{
    const std::string warning = "WARNING: [youtube] No supported JavaScript runtime could be found. Only deno is "
                                "enabled by default; to use another runtime add  --js-runtimes RUNTIME[:PATH]  to "
                                "your command/config.";
    const struct {
        const char* name;
        std::string output, errors;
        bool missing;
    } cases[] = {
        {"the warning", "", warning + "\n", true},
        {"before the failure", "", warning + "\nERROR: [youtube] abc: Sign in to confirm you're not a bot\n", true},
        {"unterminated", "", warning, true},
        {"on standard output", warning + "\n", "", false},
        {"a title that says so", "[download] Destination: /v/No supported JavaScript runtime.mp4\n", "", false},
        {"not a warning", "", "[debug] No supported JavaScript runtime could be found\n", false},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
            EXPECT_EQ(NotesOf(c.output, c.errors, piece).javaScriptRuntimeMissing, c.missing);
        }
}

TEST(DownloaderNotes, ReadTheLongestPathAndKeepNoMoreOfALongerLine)
{
    const std::string longestPath = "/" + std::string(4095, 'x');
    EXPECT_TRUE(NotesOf("[download] " + longestPath + " has already been downloaded\n", "", 4096).alreadyDownloaded);
    const std::string tooLong(DownloaderNotesReader::MaxLineBytes, 'x');
    EXPECT_TRUE(NotesOf("", "WARNING: ffmpeg is not installed. The formats won't be merged " + tooLong, 4096)
                    .formatsLeftUnmerged);
    EXPECT_FALSE(NotesOf("[download] " + tooLong + " has already been downloaded\n", "", 4096).alreadyDownloaded)
        << "a line cut at its limit no longer ends as the message does";
}

}  // namespace
