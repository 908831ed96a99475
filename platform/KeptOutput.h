// What a run keeps of the downloader's two outputs as they arrive, the same on every system: the
// first line of standard output (which answers a question such as --version), the lines a failure
// message may need, and what a download that went through says of itself.
#pragma once

#include "platform/DownloaderNotes.h"
#include "platform/ErrorTail.h"
#include "platform/FirstLine.h"

#include <cstddef>

namespace platform {

struct ProcessOutcome;

class KeptOutput {
public:
    void FeedOutput(const char* data, std::size_t size);
    void FeedErrors(const char* data, std::size_t size);
    // Once both outputs have ended: what was kept, into the run's outcome.
    void WriteInto(ProcessOutcome& outcome);

private:
    FirstLine head_;
    ErrorTail tail_;
    DownloaderNotesReader notes_;
};

}  // namespace platform
