#include "platform/DownloaderNotes.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string WithoutTrailingBlanks(std::string line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// yt-dlp: "WARNING: You have requested merging of multiple formats but ffmpeg is not installed. The
// formats won't be merged"; youtube-dl: "WARNING: You have requested multiple formats but ffmpeg or
// avconv are not installed. The formats won't be merged." The wording has changed over the years;
// the warning that names ffmpeg and a merge that did not happen has not.
bool SaysFormatsLeftUnmerged(const std::string& line)
{
    if (!StartsWith(line, "WARNING:"))
        return false;
    const std::string lower = Lowercase(line);
    const bool notMerged = lower.find("won't be merged") != std::string::npos
                           || lower.find("not be merged") != std::string::npos;
    return notMerged && lower.find("ffmpeg") != std::string::npos;
}

// "[download] <file> has already been downloaded", youtube-dl's "... and merged", and yt-dlp's
// "[download] The file has already been downloaded" where the name cannot be written.
bool SaysAlreadyDownloaded(const std::string& line)
{
    const std::string trimmed = WithoutTrailingBlanks(line);
    return StartsWith(trimmed, "[download] ")
           && (EndsWith(trimmed, " has already been downloaded")
               || EndsWith(trimmed, " has already been downloaded and merged"));
}

// yt-dlp from 2025.11: "WARNING: [youtube] No supported JavaScript runtime could be found. Only deno
// is enabled by default; ...", on a download that went through or failed.
bool SaysNoJavaScriptRuntime(const std::string& line)
{
    return StartsWith(line, "WARNING:") && line.find("No supported JavaScript runtime") != std::string::npos;
}

}  // namespace

void DownloaderNotesReader::Feed(Stream& stream, const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        // A progress meter rewrites its line with '\r': each rewrite is a line of its own.
        if (data[i] == '\n' || data[i] == '\r') {
            LookAt(stream);
            stream.line.clear();
        } else if (stream.line.size() < MaxLineBytes) {
            stream.line.push_back(data[i]);
        }
    }
}

void DownloaderNotesReader::LookAt(const Stream& stream)
{
    if (stream.line.empty())
        return;
    if (stream.isErrors && SaysFormatsLeftUnmerged(stream.line))
        notes_.formatsLeftUnmerged = true;
    if (stream.isErrors && SaysNoJavaScriptRuntime(stream.line))
        notes_.javaScriptRuntimeMissing = true;
    if (!stream.isErrors && SaysAlreadyDownloaded(stream.line))
        notes_.alreadyDownloaded = true;
}

DownloaderNotes DownloaderNotesReader::Finish()
{
    for (Stream* stream : {&output_, &errors_}) {
        LookAt(*stream);
        stream->line.clear();
    }
    return notes_;
}
