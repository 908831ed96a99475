#include "ui/BusyWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/eventfilter.h>
#include <wx/gauge.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Short enough for a smooth-looking bar, long enough to cost nothing measurable.
constexpr int PulseIntervalMs = 100;
constexpr unsigned long SessionEndPollMs = 10;

// Alt+F4 asks to close the window, as its close box does. Windows makes that request only from a
// key that reaches the window, and this filter lets none through.
bool IsCloseKey(const wxKeyEvent& key) { return key.GetKeyCode() == WXK_F4 && key.GetModifiers() == wxMOD_ALT; }

// The work's end, shared with the thread that does it, which may outlive the wait.
struct WorkEnd {
    std::mutex mutex;
    bool finished = false;
    wxEvtHandler* waiter = nullptr;  // told of the end; none once the wait is over
    bool leftRunning = false;
};

// How many works were left running, for WaitForWorkLeftRunning. Taken after a WorkEnd's mutex.
std::mutex leftMutex;
std::condition_variable leftEnded;
int leftRunning = 0;

bool Finished(WorkEnd& end)
{
    std::lock_guard<std::mutex> lock(end.mutex);
    return end.finished;
}

class UserInputSwallower : public wxEventFilter {
public:
    UserInputSwallower(std::function<void()> onCloseRequest, std::function<void()> onSessionEnd)
        : onCloseRequest_(std::move(onCloseRequest)), onSessionEnd_(std::move(onSessionEnd))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~UserInputSwallower() override { wxEvtHandler::RemoveFilter(this); }
    UserInputSwallower(const UserInputSwallower&) = delete;
    UserInputSwallower& operator=(const UserInputSwallower&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_CLOSE_WINDOW) {
            AnswerCloseRequest();
            return Event_Processed;
        }
        // The session may end without a question: the system asks before the user logs off, and
        // the toolkit would ask the window to close, which would ask the user.
        if (type == wxEVT_QUERY_END_SESSION)
            return Event_Processed;
        if (type == wxEVT_END_SESSION) {
            onSessionEnd_();
            return Event_Processed;
        }
        if (type == wxEVT_CHAR_HOOK) {
            auto& key = static_cast<wxKeyEvent&>(event);
            // On Windows every key passes through this event first, also a key meant for the
            // question asked meanwhile: handled here without being let on, it would never reach it.
            if (answering_)
                key.DoAllowNextEvent();
            else if (IsCloseKey(key))
                AnswerCloseRequest();
            return Event_Processed;
        }
        return event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT ? Event_Processed : Event_Skip;
    }

private:
    // A second request while the first is being answered is the same request.
    void AnswerCloseRequest()
    {
        if (answering_)
            return;
        answering_ = true;
        onCloseRequest_();
        answering_ = false;
    }

    std::function<void()> onCloseRequest_;
    std::function<void()> onSessionEnd_;
    bool answering_ = false;
};

}  // namespace

bool RunWhileBusy(wxGauge& gauge, std::function<void()> work, const std::function<bool()>& onCloseRequest,
                  const std::function<void()>& onSessionEnd)
{
    wxBusyCursor busyCursor;
    wxGUIEventLoop loop;
    bool workDone = false;
    bool leaving = false;
    // Ends the loop once the work is done, but only from the loop itself: while a question asked on
    // a close request is open, its own loop runs, and ending that one would dismiss the question.
    auto endWhenDone = [&loop, &workDone, &leaving] {
        if ((workDone || leaving) && loop.IsRunning())
            loop.ScheduleExit();
    };
    const auto end = std::make_shared<WorkEnd>();
    UserInputSwallower swallower(
        [&] {
            if (onCloseRequest())
                leaving = true;
            endWhenDone();
        },
        // The system may end this process as soon as it is told the session ends: the work is ended
        // and cleaned up before that.
        [&] {
            onSessionEnd();
            while (!Finished(*end))
                wxMilliSleep(SessionEndPollMs);
            workDone = true;
            endWhenDone();
        });

    wxEvtHandler workEnded;
    workEnded.Bind(wxEVT_THREAD, [&](wxThreadEvent&) {
        workDone = true;
        endWhenDone();
    });
    end->waiter = &workEnded;

    wxTimer pulse;
    pulse.Bind(wxEVT_TIMER, [&gauge](wxTimerEvent&) { gauge.Pulse(); });
    pulse.Start(PulseIntervalMs);

    std::thread worker([work = std::move(work), end] {
        work();
        std::lock_guard<std::mutex> lock(end->mutex);
        end->finished = true;
        if (end->waiter)
            wxQueueEvent(end->waiter, new wxThreadEvent());
        if (end->leftRunning) {
            const std::lock_guard<std::mutex> left(leftMutex);
            --leftRunning;
            leftEnded.notify_all();
        }
    });
    loop.Run();
    bool finished = false;
    {
        std::lock_guard<std::mutex> lock(end->mutex);
        finished = end->finished;
        end->waiter = nullptr;
        end->leftRunning = !finished;
        if (!finished) {
            const std::lock_guard<std::mutex> left(leftMutex);
            ++leftRunning;
        }
    }
    if (!finished) {
        worker.detach();
        return false;
    }
    worker.join();
    return true;
}

bool WaitForWorkLeftRunning(std::chrono::milliseconds limit)
{
    {
        const std::lock_guard<std::mutex> left(leftMutex);
        if (leftRunning == 0)
            return true;
    }
    // The windows closed meanwhile leave the screen first.
    wxTheApp->Yield(true);
    std::unique_lock<std::mutex> left(leftMutex);
    return leftEnded.wait_for(left, limit, [] { return leftRunning == 0; });
}
