#include "support/DialogFixture.h"

#include "platform/Platform.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/button.h>
#include <wx/clntdata.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

int MessageBoxRecorder::Enter(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box)
        return wxID_NONE;
    const std::string shownText = box->GetMessage().utf8_string();
    // The program's boxes carry their text as written: joining the shown lines would read a word
    // broken at a line's end, which depends on how long a folder's name is, as two. A box made
    // elsewhere has only its lines.
    const auto* written = dynamic_cast<const wxStringClientData*>(box->GetClientObject());
    std::string message = written ? written->GetData().utf8_string() : shownText;
    std::replace(message.begin(), message.end(), '\n', ' ');
    shown_.push_back({box->GetCaption().utf8_string(), shownText, message, box->GetMessageDialogStyle()});
    if (boxesShow_)
        return wxID_NONE;
    if (box->GetMessageDialogStyle() & wxYES_NO)
        return questionsShow_ ? wxID_NONE : questionAnswer_;
    return wxID_OK;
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
    // The body runs before the deadline is tested, so even Settle(0) handles pending events once.
    // Passing true to Yield makes a nested call return quietly instead of asserting.
    do {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
}

// A condition that already holds returns at once, without handling events. It is tested again
// after each Settle, before the deadline, so a change during the last round still counts as
// success.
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
    // The timer is its own event handler and owns the action, so destroying it cancels a pending
    // run. Callers must keep the returned pointer for as long as they want the action to happen.
    auto timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER, [action = std::move(action)](wxTimerEvent&) { action(); });
    timer->StartOnce(ms);
    return timer;
}

std::unique_ptr<wxTimer> RunOnceTrue(std::function<bool()> condition, std::function<void()> action)
{
    auto timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER,
                [asking = timer.get(), condition = std::move(condition), action = std::move(action)](wxTimerEvent&) {
                    if (!condition())
                        return;
                    asking->Stop();
                    action();
                });
    timer->Start(20);
    return timer;
}

void DialogTest::SetUp()
{
    // Assigned before the assertion: GoogleTest still calls TearDown when SetUp fails, and
    // TearDown uses this pointer.
    dialog = new quillonDialog(nullptr, wxID_ANY);
    dialog->Show();
    ASSERT_TRUE(WaitUntil([this] { return dialog->IsShownOnScreen(); }));
    Settle(100);
}

void DialogTest::TearDown()
{
    dialog->Destroy();
    // Destroy only schedules a top-level window for deletion; the event loop has to run for it to
    // be deleted before the next test.
    Settle();
}

void DialogTest::SetFolder(const std::string& utf8) { dialog->FolderPicker->SetPath(wxString::FromUTF8(utf8)); }

void DialogTest::SetAddress(const std::string& utf8) { dialog->UrlText->SetValue(wxString::FromUTF8(utf8)); }

void ClickDownload(quillonDialog& dialog)
{
    wxCommandEvent click(wxEVT_BUTTON, quillonDialog::ID_BUTTON1);
    // ProcessEvent is handed the event directly, so the source object and the id have to be filled
    // in here for handlers that look at them.
    click.SetEventObject(dialog.DownloadButton);
    dialog.DownloadButton->GetEventHandler()->ProcessEvent(click);
}

void DialogTest::ExpectOneErrorBoxAfterDownload(const std::string& message)
{
    messageBoxes.Clear();
    ClickDownload();
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(messageBoxes.Shown()[0].caption, "Error");
    EXPECT_EQ(messageBoxes.Shown()[0].message, message);
    EXPECT_TRUE(ShowsNormalLayout());
}

bool DialogTest::ShowsNormalLayout() const
{
    return dialog->FolderPicker->IsShown() && dialog->DownloadButton->IsShown() && !dialog->ProgressGauge->IsShown();
}

std::vector<std::string> ExpectedDownloaderArguments(const std::string& folder, const std::string& address)
{
    std::string escaped;
    for (char c : folder)
        escaped += c == '%' ? std::string("%%") : std::string(1, c);
    const std::string separator(1, static_cast<char>(wxFILE_SEP_PATH));
    std::vector<std::string> arguments{"--ignore-config"};
    platform::Downloader found;
    platform::LaunchFailure notFound;
    if (platform::FindDownloader(found, notFound))
        for (const wxString& option : found.dialect.utf8OutputOptions)
            arguments.push_back(option.utf8_string());
    arguments.insert(arguments.end(), {"-o", escaped + separator + "%(title)s.%(ext)s", "--", address});
    return arguments;
}

void DialogTest::ExpectMissingInputRefused(const std::string& existingFolder)
{
    struct Case {
        const char* folder;
        const char* address;
        const char* message;
    };
    // Order matters: a null field is left alone, so the first case sees the dialog's initial
    // contents only while no other case has run.
    const Case cases[] = {
        {nullptr, nullptr, "Please select folder to download"},  // as the dialog opens
        {"", "https://example.org/v", "Please select folder to download"},
        {existingFolder.c_str(), "URL", "Please enter URL"},
        {existingFolder.c_str(), " \t\n ", "Please enter URL"},  // only what a paste brought around it
        {" \n", "https://example.org/v", "Please select folder to download"},
        {existingFolder.c_str(), "", "Please enter URL"},
        {existingFolder.c_str(), "\xc3\xa9\xc3\xa9\xc3\xa9", "Please enter URL"},
        {existingFolder.c_str(), "\xe6\x97\xa5\xe6\x9c\xac", "Please enter URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.folder)
            SetFolder(c.folder);
        if (c.address)
            SetAddress(c.address);
        // Without this the count below would include boxes from earlier cases.
        messageBoxes.Clear();
        ClickDownload();
        ASSERT_EQ(messageBoxes.Shown().size(), 1u);
        EXPECT_EQ(messageBoxes.Shown()[0].caption, "Error");
        EXPECT_EQ(messageBoxes.Shown()[0].message, c.message);
        EXPECT_EQ(messageBoxes.Shown()[0].style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
        EXPECT_TRUE(dialog->FolderPicker->IsShown() && dialog->DownloadButton->IsShown()
                    && dialog->ProgressGauge->IsShown())
            << "the layout of a dialog that has not downloaded yet is untouched";
    }
}

void DialogTest::ExpectBusyLayoutAndMovingGauge(const ScreenCapture& capture)
{
    bool busyLayout = false;
    std::vector<std::vector<std::uint32_t>> frames;
    // Declared after the variables its callbacks capture by reference, so the timers are destroyed
    // first and cannot fire into dead locals.
    std::vector<std::unique_ptr<wxTimer>> looks;
    for (int at : {800, 1300, 1800})
        looks.push_back(RunLater(at, [&] {
            // Overwritten at each look, so the check after the click judges the last one.
            busyLayout = !dialog->FolderPicker->IsShown() && !dialog->DownloadButton->IsShown()
                         && dialog->ProgressGauge->IsShown();
            frames.push_back(capture(dialog->ProgressGauge->GetScreenRect()));
        }));
    ClickDownload();

    EXPECT_TRUE(busyLayout);
    // Fatal, because the comparisons below index all three frames.
    ASSERT_EQ(frames.size(), 3u) << "the looks happen while the downloader runs";
    for (const auto& frame : frames)
        EXPECT_GT(std::set<std::uint32_t>(frame.begin(), frame.end()).size(), 2u) << "the gauge is drawn, not blank";
    EXPECT_TRUE(frames[0] != frames[1]) << "the gauge moves";
    EXPECT_TRUE(frames[1] != frames[2]) << "the gauge keeps moving";
}
