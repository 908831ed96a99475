// What the downloader's output says of a download that went through but not quite as asked: the
// video and its sound left as two files for want of ffmpeg, a file that was there already, or no
// JavaScript runtime, which some sites' formats need. Each line of both streams is looked at once
// as it passes; memory stays bounded by the longest line.
#pragma once

#include <cstddef>
#include <string>

struct DownloaderNotes {
    bool formatsLeftUnmerged = false;       // a warning that the formats won't be merged, ffmpeg missing
    bool alreadyDownloaded = false;         // "[download] ... has already been downloaded"
    bool javaScriptRuntimeMissing = false;  // yt-dlp's warning that it found no JavaScript runtime
};

class DownloaderNotesReader {
public:
    // Longer lines are looked at by their first this many bytes: room for the longest path the
    // system takes (4096 bytes) and the message around it.
    static constexpr std::size_t MaxLineBytes = 8192;

    void FeedOutput(const char* data, std::size_t size) { Feed(output_, data, size); }
    void FeedErrors(const char* data, std::size_t size) { Feed(errors_, data, size); }
    // Looks at unterminated last lines too.
    DownloaderNotes Finish();

private:
    struct Stream {
        std::string line;
        bool isErrors = false;
    };
    void Feed(Stream& stream, const char* data, std::size_t size);
    void LookAt(const Stream& stream);

    Stream output_, errors_{std::string(), true};
    DownloaderNotes notes_;
};
