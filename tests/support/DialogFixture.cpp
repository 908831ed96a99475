#include "support/DialogFixture.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <thread>

int MessageBoxRecorder::Enter(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box)
        return wxID_NONE;
    const std::string shownText = box->GetMessage().utf8_string();
    std::string message = shownText;
    std::replace(message.begin(), message.end(), '\n', ' ');
    shown_.push_back({box->GetCaption().utf8_string(), shownText, message, box->GetMessageDialogStyle()});
    return (box->GetMessageDialogStyle() & wxYES_NO) ? questionAnswer_ : wxID_OK;
}

std::vector<std::string> MessageBoxRecorder::Texts() const
{
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : shown_)
        texts.push_back(box.caption + ": " + box.message);
    return texts;
}

void Settle(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Settle(10);
    }
    return true;
}

std::unique_ptr<wxTimer> RunLater(int ms, std::function<void()> action)
{
    auto timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER, [action = std::move(action)](wxTimerEvent&) { action(); });
    timer->StartOnce(ms);
    return timer;
}

void DialogTest::SetUp()
{
    dialog = new quillonDialog(nullptr, wxID_ANY);
    dialog->Show();
    ASSERT_TRUE(WaitUntil([this] { return dialog->IsShownOnScreen(); }));
    Settle(100);
}

void DialogTest::TearDown()
{
    dialog->Destroy();
    Settle();
}

void DialogTest::SetFolder(const std::string& utf8) { dialog->FolderPicker->SetPath(wxString::FromUTF8(utf8)); }

void DialogTest::SetAddress(const std::string& utf8) { dialog->UrlText->SetValue(wxString::FromUTF8(utf8)); }

void ClickDownload(quillonDialog& dialog)
{
    wxCommandEvent click(wxEVT_BUTTON, quillonDialog::ID_BUTTON1);
    click.SetEventObject(dialog.DownloadButton);
    dialog.DownloadButton->GetEventHandler()->ProcessEvent(click);
}

bool DialogTest::ShowsNormalLayout() const
{
    return dialog->FolderPicker->IsShown() && dialog->DownloadButton->IsShown() && !dialog->ProgressGauge->IsShown();
}
