// The folders whose names alone make Python or yt-dlp take code from what lies below them.
#include "ui/CodeFolders.h"

#include "support/WxText.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeFolders, AFolderIsOneByAnyOfItsNamesWhateverTheirCase)
{
    const struct {
        const char* path;
        bool passesThrough;
    } cases[] = {
        {"/home/ann/.local/lib/python3.11/site-packages", true},
        {"/usr/lib/python3/dist-packages/yt_dlp", true},
        {"/home/ann/src/yt_dlp_plugins/extractor", true},
        {"/home/ann/ytdlp_plugins", true},
        {"C:/Users/ann/AppData/Roaming/Python/Python311/Site-Packages", true},
        {"site-packages", true},
        {"/home/ann/Videos", false},
        {"/home/ann/site-packages notes", false},  // a whole name only
        {"/home/ann/yt-dlp-plugins", false},       // one only in the folders yt-dlp looks in
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesThroughACodeFolder(W(c.path)), c.passesThrough) << c.path;
}

}  // namespace
