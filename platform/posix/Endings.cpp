#include "platform/posix/Endings.h"

#include "platform/Platform.h"
#include "platform/posix/Desktop.h"
#include "platform/posix/SignalSafe.h"

#include <csignal>
#include <cstdlib>
#include <mutex>

namespace platform::posix {

namespace {

extern "C" void OnExit() { CleanUpForEnding(); }

}  // namespace

void CleanUpOnEnding()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        // Without the exit's own cleanup the signal handlers and the watchdog still clean up.
        (void)std::atexit(OnExit);
        struct sigaction handler {};
        handler.sa_handler = OnEndingSignal;
        sigemptyset(&handler.sa_mask);
        for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT}) {
            struct sigaction current {};
            if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
                sigaction(signalNumber, &handler, nullptr);
        }
    });
}

EndingsEndTheDownloader::EndingsEndTheDownloader()
{
    CleanUpOnEnding();
    SetGroupToEnd(GroupBeingStarted);
}

void EndingsEndTheDownloader::Started(pid_t group)
{
    if (const int signalNumber = SetGroupToEnd(group)) {
        CleanUpForEnding();
        EndAsTheSignalAsks(signalNumber);
    }
}

void EndingsEndTheDownloader::Ended() { SetGroupToEnd(0); }

}  // namespace platform::posix

// A launcher may have left SIGCHLD ignored, and the kernel would then collect this program's
// children itself, so that how they ended could never be learned.
void platform::SetUpAtStartUp()
{
    (void)signal(SIGCHLD, SIG_DFL);  // a valid signal: cannot fail
    posix::CleanUpWhenDisplayIsLost();
}
