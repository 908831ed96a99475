// The toolkit's floor: a dialog with the program's title and size and nothing in it, run the way
// the program runs its own. With --label it shows one line of text, as any dialog with words in it
// does. With --pulse SECONDS it holds a gauge pulsed every 100 ms, as during a download, and prints
// the CPU time the process used meanwhile; --controls adds the program's other controls around it,
// so that only the program's way of waiting differs.
#include "ProcessFigures.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class PulsingDialog : public wxDialog {
public:
    PulsingDialog(double seconds, bool label, bool controls) : wxDialog(nullptr, wxID_ANY, "Brindlewood")
    {
        SetClientSize(wxSize(584, 242));
        if (label)
            new wxStaticText(this, wxID_ANY, "Download", wxPoint(10, 10));
        if (controls) {
            new wxTextCtrl(this, wxID_ANY, "URL", wxPoint(5, 5), wxSize(570, 18));
            new wxDirPickerCtrl(this, wxID_ANY, "", "", wxPoint(160, 60), wxSize(264, 23),
                                wxDIRP_USE_TEXTCTRL | wxDIRP_DIR_MUST_EXIST);
            new wxCheckBox(this, wxID_ANY, "Open Containing folder after download", wxPoint(150, 150));
        }
        if (seconds <= 0)
            return;
        gauge_ = new wxGauge(this, wxID_ANY, 100, wxPoint(200, 180), wxSize(179, 27));
        seconds_ = seconds;
        pulse_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Pulse(); });
        CallAfter([this] { Start(); });
    }

private:
    void Start()
    {
        startCpu_ = CpuSeconds();
        start_ = std::chrono::steady_clock::now();
        gauge_->Pulse();
        pulse_.Start(100);
    }
    void Pulse()
    {
        gauge_->Pulse();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        if (elapsed.count() < seconds_)
            return;
        pulse_.Stop();
        std::printf("{\"cpu\": %.6f, \"wall\": %.6f}\n", CpuSeconds() - startCpu_, elapsed.count());
        (void)std::fflush(stdout);  // figures lost on the way fail the benchmark, which reads this line
        EndModal(wxID_OK);
    }

    wxGauge* gauge_ = nullptr;
    wxTimer pulse_;
    double seconds_ = 0;
    double startCpu_ = 0;
    std::chrono::steady_clock::time_point start_;
};

class BareApp : public wxApp {
public:
    bool OnInit() override
    {
        double seconds = 0;
        if (argc == 3 && std::strcmp(argv[1].utf8_str(), "--pulse") == 0)
            seconds = std::atof(argv[2].utf8_str());
        const bool label = argc == 2 && std::strcmp(argv[1].utf8_str(), "--label") == 0;
        const bool controls = argc == 4 && std::strcmp(argv[3].utf8_str(), "--controls") == 0;
        if (argc == 4 && std::strcmp(argv[1].utf8_str(), "--pulse") == 0)
            seconds = std::atof(argv[2].utf8_str());
        PulsingDialog dialog(seconds, label, controls);
        SetTopWindow(&dialog);
        dialog.ShowModal();
        return false;
    }
};

}  // namespace

wxIMPLEMENT_APP(BareApp);
