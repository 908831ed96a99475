#include "ui/BusyWait.h"

#include <wx/evtloop.h>
#include <wx/eventfilter.h>
#include <wx/gauge.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <atomic>
#include <thread>

namespace {

// Short enough for a smooth-looking bar, long enough to cost nothing measurable.
constexpr int PulseIntervalMs = 100;
constexpr unsigned long SessionEndPollMs = 10;

// Alt+F4 asks to close the window, as its close box does. Windows makes that request only from a
// key that reaches the window, and this filter lets none through.
bool IsCloseKey(const wxKeyEvent& key) { return key.GetKeyCode() == WXK_F4 && key.GetModifiers() == wxMOD_ALT; }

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

void RunWhileBusy(wxGauge& gauge, const std::function<void()>& work, const std::function<void()>& onCloseRequest,
                  const std::function<void()>& onSessionEnd)
{
    wxBusyCursor busyCursor;
    wxGUIEventLoop loop;
    bool workDone = false;
    // Ends the loop once the work is done, but only from the loop itself: while a question asked on
    // a close request is open, its own loop runs, and ending that one would dismiss the question.
    auto endWhenDone = [&loop, &workDone] {
        if (workDone && loop.IsRunning())
            loop.ScheduleExit();
    };
    std::atomic<bool> workFinished{false};
    UserInputSwallower swallower(
        [&] {
            onCloseRequest();
            endWhenDone();
        },
        // The system may end this process as soon as it is told the session ends: the work is ended
        // and cleaned up before that.
        [&] {
            onSessionEnd();
            while (!workFinished)
                wxMilliSleep(SessionEndPollMs);
            workDone = true;
            endWhenDone();
        });

    wxEvtHandler workEnded;
    workEnded.Bind(wxEVT_THREAD, [&](wxThreadEvent&) {
        workDone = true;
        endWhenDone();
    });

    wxTimer pulse;
    pulse.Bind(wxEVT_TIMER, [&gauge](wxTimerEvent&) { gauge.Pulse(); });
    pulse.Start(PulseIntervalMs);

    std::thread worker([&work, &workEnded, &workFinished] {
        work();
        wxQueueEvent(&workEnded, new wxThreadEvent());
        workFinished = true;
    });
    loop.Run();
    worker.join();
}
