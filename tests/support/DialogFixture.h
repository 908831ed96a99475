// One freshly built dialog per test, shown on the display, with every message box answered and
// recorded instead of waiting for a click.
#pragma once

#include "support/TempDir.h"

#include "ui/quillonDialog.h"

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct MessageBoxRecord {
    std::string caption;
    std::string shownText;  // as the box shows it, lines broken to fit the screen
    std::string message;    // the text the program wrote, before it was broken into lines, its own
                            // line breaks read as spaces
    long style = 0;
};

// Answers every message box at once: OK, or for a Yes/No question the answer set here (No unless
// told otherwise).
class MessageBoxRecorder : public wxModalDialogHook {
public:
    MessageBoxRecorder() { Register(); }
    ~MessageBoxRecorder() override { Unregister(); }

    void AnswerQuestionsWith(int answer) { questionAnswer_ = answer; }
    // Questions are recorded and then shown for real, to be answered as a user would.
    void LetQuestionsShow() { questionsShow_ = true; }
    // Every box is recorded and then shown for real.
    void LetBoxesShow() { boxesShow_ = true; }

    const std::vector<MessageBoxRecord>& Shown() const { return shown_; }
    // "Caption: message" for each box, in the order shown.
    std::vector<std::string> Texts() const;
    void Clear() { shown_.clear(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::vector<MessageBoxRecord> shown_;
    int questionAnswer_ = wxID_NO;
    bool questionsShow_ = false;
    bool boxesShow_ = false;
};

// Lets the toolkit handle what is pending, for about `ms` milliseconds.
void Settle(int ms = 50);
// Handles events until `condition` holds or `timeoutMs` has passed; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Runs `action` after `ms` milliseconds from the event loop running then, a download's included,
// unless the returned timer is gone by then.
std::unique_ptr<wxTimer> RunLater(int ms, std::function<void()> action);
// Runs `action` once from the event loop as soon as `condition` holds (asked every 20 ms), unless
// the returned timer is gone by then: for a step that must wait for something slow to get where the
// test needs it, however loaded the machine.
std::unique_ptr<wxTimer> RunOnceTrue(std::function<bool()> condition, std::function<void()> action);

// What the dialog hands the downloader for a folder and an address when the user has no settings file
// of their own: the folder's '%' doubled, as the file-name template asks. Where the folder is named
// by this program's descriptor, pass "<held>".
std::vector<std::string> ExpectedDownloaderArguments(const std::string& folder, const std::string& address);

// The pixels of a rectangle of the screen, in whatever fixed format the display gives.
using ScreenCapture = std::function<std::vector<std::uint32_t>(const wxRect& onScreen)>;

// Delivers the Download button's click as the toolkit does; returns when the action has ended.
void ClickDownload(quillonDialog& dialog);

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetFolder(const std::string& utf8);
    void SetAddress(const std::string& utf8);
    void ClickDownload() { ::ClickDownload(*dialog); }
    // The normal layout: picker and button shown, gauge hidden.
    bool ShowsNormalLayout() const;

    // Clicks Download and checks that the run ends in one error box reading `message`, the layout
    // back as it was.
    void ExpectOneErrorBoxAfterDownload(const std::string& message);
    // With an existing folder at hand: clicks Download on each kind of missing input and checks
    // the one error box it gets, the layout left as it was.
    void ExpectMissingInputRefused(const std::string& existingFolder);
    // Clicks Download while a downloader runs for at least two seconds, and checks what the user
    // sees meanwhile: the busy layout, and a gauge that is drawn and keeps moving on screen.
    void ExpectBusyLayoutAndMovingGauge(const ScreenCapture& capture);

    quillonDialog* dialog = nullptr;
    MessageBoxRecorder messageBoxes;
    // A folder of the test's own to download into: a folder others may change, such as /tmp, is
    // refused where the kernel does not protect links there.
    TempDir downloads;
};
