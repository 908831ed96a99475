// Which addresses name one video within a playlist, and what the downloader is given for them.
#include "ui/DownloaderArguments.h"
#include "ui/PlaylistAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AddressCase {
    const char* address;
    bool oneVideo;
};

TEST(PlaylistAddress, NamesAVideoWithinAPlaylistOnlyOnAWatchPageOrAShortLink)
{
    const AddressCase cases[] = {
        // A video opened from a playlist or a mix.
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=RDdQw4w9WgXcQ&start_radio=1", true},
        {"https://www.youtube.com/watch?list=PLMYEtVRpaqY00V9W81Cwmzp6N6vZqfUKD4&index=3&v=FqZTN594JQw", true},
        {"https://m.youtube.com/watch?v=FqZTN594JQw&list=PLMYEtVRpaqY00V9W81Cwmzp6N6vZqfUKD4", true},
        {"https://music.youtube.com/watch?v=FqZTN594JQw&list=RDAMVMFqZTN594JQw", true},
        {"https://youtube.com/watch?v=FqZTN594JQw&list=RDMM", true},
        {"http://www.youtubekids.com/watch?v=Agk7R8I8o5U&list=PUZ6jURNr1WQZCNHF0ao-c0g", true},
        {"https://youtu.be/yeWKywCrFtk?list=PL2qgrgXsNUG5ig9cat4ohreBjYLAPC0J5", true},
        {"https://youtu.be/yeWKywCrFtk/?si=abc&list=PL2qgrgXsNUG5ig9cat4ohreBjYLAPC0J5", true},
        {"HTTPS://WWW.YOUTUBE.COM/watch?v=FqZTN594JQw&list=RDMM", true},  // the host in any case
        {"https://WWW.YouTube.com/watch?v=FqZTN594JQw&list=RDMM#t=30", true},
        {"www.youtube.com/watch?v=FqZTN594JQw&list=RDMM", true},  // tried again with http://
        {"youtu.be/yeWKywCrFtk?list=PL2qgrgXsNUG5ig9cat4ohreBjYLAPC0J5", true},
        {"https://www.youtube.com/watch?v=FqZTN594JQw&%6Cist=RDMM", true},  // as the query is decoded
        // The playlist itself, or a list and no video: the playlist is what was meant.
        {"https://www.youtube.com/playlist?list=PL4lCao7KL_QFVb7Iudeipvc2BCavECqzc", false},
        {"https://www.youtube.com/playlist?list=PL4lCao7KL_QFVb7Iudeipvc2BCavECqzc&v=FqZTN594JQw", false},
        {"https://www.youtube.com/watch?list=PLW4dVinRY435CBE_JD3t-0SRXKfnZHS1P", false},
        {"https://www.youtube.com/watch?v=&list=PLW4dVinRY435CBE_JD3t-0SRXKfnZHS1P", false},
        {"https://music.youtube.com/playlist?list=PLRBp0Fe2GpgmgoscNFLxNyBVSFVdYmFkq", false},
        // One video and no playlist: nothing to choose.
        {"https://www.youtube.com/watch?v=FqZTN594JQw", false},
        {"https://www.youtube.com/watch?v=FqZTN594JQw&list=", false},
        {"https://www.youtube.com/watch?v=FqZTN594JQw#list=RDMM", false},  // a fragment is not the query
        {"https://www.youtube.com/watch?v=FqZTN594JQw&playlist=RDMM", false},
        {"https://www.youtube.com/watch?v=FqZTN594JQw&LIST=RDMM", false},  // names keep their case
        {"https://youtu.be/yeWKywCrFtk", false},
        {"https://youtu.be/short?list=PL2qgrgXsNUG5ig9cat4ohreBjYLAPC0J5", false},
        {"https://www.youtube.com/shorts/FqZTN594JQw?list=RDMM", false},
        // Not YouTube, or not an address at all.
        {"https://example.org/watch?v=1&list=2", false},
        {"https://www.youtube.com.example.org/watch?v=FqZTN594JQw&list=RDMM", false},
        {"https://notyoutube.com/watch?v=FqZTN594JQw&list=RDMM", false},
        {"https://a.b.youtube.com/watch?v=FqZTN594JQw&list=RDMM", false},
        {"https://consent.youtube.com/watch?v=FqZTN594JQw&list=RDMM", false},
        {"https://example.org/?u=https://www.youtube.com/watch?v=FqZTN594JQw&list=RDMM", false},
        {"--https://www.youtube.com/watch?v=FqZTN594JQw&list=RDMM", false},
        {"--exec=touch pwned&v=1&list=2", false},
        {"ftp://www.youtube.com/watch?v=FqZTN594JQw&list=RDMM", false},
        {"", false},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(NamesAVideoInAPlaylist(wxString::FromUTF8(c.address)), c.oneVideo);
    }
}

// Both downloaders take --no-playlist; it goes before the "--" that ends the options, and the address
// after it stays as it was typed.
TEST(PlaylistAddress, GetsNoPlaylistBeforeTheOptionsEndAndTheAddressUnchanged)
{
    const wxString address = "https://www.youtube.com/watch?v=FqZTN594JQw&list=RDMM";
    for (const char* name : {"yt-dlp", "youtube-dl"}) {
        SCOPED_TRACE(name);
        const platform::DownloaderDialect dialect = platform::DialectOf(name);
        const std::vector<wxString> arguments = DownloaderArguments("/v", address, dialect);
        const std::vector<wxString> expected{"--no-playlist", "-o", OutputTemplate("/v", dialect), "--", address};
        EXPECT_EQ(arguments, expected);
    }
    const std::vector<wxString> playlist = DownloaderArguments("/v", "https://www.youtube.com/playlist?list=RDMM",
                                                               platform::DialectOf("yt-dlp"));
    EXPECT_EQ(playlist.front(), "-o");
}

}  // namespace
