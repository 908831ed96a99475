// Drives the program's own dialog through one download and reports what it cost: the wall time
// until the dialog is back, the CPU time this process used meanwhile, and how far its peak
// resident memory rose above where it stood before the click.
// Usage: dialog_harness FOLDER ADDRESS
#include "ProcessFigures.h"
#include "ui/quillonDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Answers every message box at once and remembers its text.
class MessageBoxAnswerer : public wxModalDialogHook {
public:
    MessageBoxAnswerer() { Register(); }
    ~MessageBoxAnswerer() override { Unregister(); }
    std::string messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages += box->GetMessage().utf8_string() + "; ";
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Settle(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        (void)std::fprintf(stderr, "usage: %s FOLDER ADDRESS\n", argv[0]);  // the status says it too
        return 2;
    }
    const wxString folder = wxString::FromUTF8(argv[1]);
    const wxString address = wxString::FromUTF8(argv[2]);
    wxApp::SetInstance(new wxApp());
    int toolkitArgc = 1;
    if (!wxEntryStart(toolkitArgc, argv))
        return 1;
    {
        MessageBoxAnswerer answerer;
        quillonDialog dialog(nullptr, wxID_ANY);
        dialog.Show();
        Settle(500);
        dialog.FolderPicker->SetPath(folder);
        dialog.UrlText->SetValue(address);
        Settle(100);

        ResetPeakMemory();
        const long rssBefore = StatusKiB("self", "VmRSS:");
        const double cpuBefore = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        wxCommandEvent click(wxEVT_BUTTON, quillonDialog::ID_BUTTON1);
        click.SetEventObject(dialog.DownloadButton);
        dialog.DownloadButton->GetEventHandler()->ProcessEvent(click);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        const double cpu = CpuSeconds() - cpuBefore;
        const long peakIncrease = StatusKiB("self", "VmHWM:") - rssBefore;

        std::string messages = answerer.messages;
        for (char& c : messages)
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        std::printf("{\"wall\": %.6f, \"cpu\": %.6f, \"peak_increase_kib\": %ld, \"messages\": \"%s\"}\n", wall.count(),
                    cpu, peakIncrease, messages.c_str());
    }
    // The figures are this program's whole output: one that could not be written fails the run.
    const bool written = std::fflush(stdout) == 0;
    wxEntryCleanup();
    return written ? 0 : 1;
}
