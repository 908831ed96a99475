#include "ui/BusyWait.h"

#include <wx/evtloop.h>
#include <wx/eventfilter.h>
#include <wx/gauge.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <thread>

namespace {

// Short enough for a smooth-looking bar, long enough to cost nothing measurable.
constexpr int PulseIntervalMs = 100;

class UserInputSwallower : public wxEventFilter {
public:
    explicit UserInputSwallower(std::function<void()> onCloseRequest) : onCloseRequest_(std::move(onCloseRequest))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~UserInputSwallower() override { wxEvtHandler::RemoveFilter(this); }
    UserInputSwallower(const UserInputSwallower&) = delete;
    UserInputSwallower& operator=(const UserInputSwallower&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_CLOSE_WINDOW) {
            // A second request while the first is being answered is the same request.
            if (!answering_) {
                answering_ = true;
                onCloseRequest_();
                answering_ = false;
            }
            return Event_Processed;
        }
        return event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT ? Event_Processed : Event_Skip;
    }

private:
    std::function<void()> onCloseRequest_;
    bool answering_ = false;
};

}  // namespace

void RunWhileBusy(wxGauge& gauge, const std::function<void()>& work, const std::function<void()>& onCloseRequest)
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
    UserInputSwallower swallower([&] {
        onCloseRequest();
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

    std::thread worker([&work, &workEnded] {
        work();
        wxQueueEvent(&workEnded, new wxThreadEvent());
    });
    loop.Run();
    worker.join();
}
