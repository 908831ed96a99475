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
    UserInputSwallower() { wxEvtHandler::AddFilter(this); }
    ~UserInputSwallower() override { wxEvtHandler::RemoveFilter(this); }
    UserInputSwallower(const UserInputSwallower&) = delete;
    UserInputSwallower& operator=(const UserInputSwallower&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const bool fromUser = event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT
                              || event.GetEventType() == wxEVT_CLOSE_WINDOW;
        return fromUser ? Event_Processed : Event_Skip;
    }
};

}  // namespace

void RunWhileBusy(wxGauge& gauge, const std::function<void()>& work)
{
    wxBusyCursor busyCursor;
    UserInputSwallower swallower;

    wxGUIEventLoop loop;
    wxEvtHandler workDone;
    workDone.Bind(wxEVT_THREAD, [&loop](wxThreadEvent&) {
        if (loop.IsRunning())
            loop.ScheduleExit();
    });

    wxTimer pulse;
    pulse.Bind(wxEVT_TIMER, [&gauge](wxTimerEvent&) { gauge.Pulse(); });
    pulse.Start(PulseIntervalMs);

    std::thread worker([&work, &workDone] {
        work();
        wxQueueEvent(&workDone, new wxThreadEvent());
    });
    loop.Run();
    worker.join();
}
