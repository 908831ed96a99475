#include "platform/KeptOutput.h"

#include "platform/Platform.h"

namespace platform {

void KeptOutput::FeedOutput(const char* data, std::size_t size)
{
    head_.Feed(data, size);
    notes_.FeedOutput(data, size);
}

void KeptOutput::FeedErrors(const char* data, std::size_t size)
{
    tail_.Feed(data, size);
    notes_.FeedErrors(data, size);
}

void KeptOutput::WriteInto(ProcessOutcome& outcome)
{
    tail_.Finish();
    outcome.lastErrorLine = tail_.LastErrorLine();
    outcome.lastStandardErrorLine = tail_.LastNonBlankLine();
    outcome.firstOutputLine = head_.Line();
    outcome.notes = notes_.Finish();
}

}  // namespace platform
