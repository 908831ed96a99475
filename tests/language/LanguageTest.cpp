// The dialog in the language the environment asks for, read from its widgets and from the system's
// boxes a user sees: the program's texts from its catalogue, the toolkit's buttons in the same
// language, every control whole, and right to left exactly where the language is written so. Run
// once per language (tests/CMakeLists.txt): BRINDLEWOOD_EXPECTED_LANGUAGE names the catalogue the
// program must choose, empty for English.
#include "language/NativeBox.h"
#include "platform/Platform.h"
#include "ui/MessageText.h"
#include "support/DialogFixture.h"
#include "support/ShownLine.h"
#include "support/TempDir.h"
#ifdef _WIN32
#include "support/StandInsWindows.h"
using StandInsHere = StandInsWindows;
#else
#include "support/StandIns.h"
using StandInsHere = StandIns;
#endif

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

extern wxString ChosenLanguage;

namespace {

std::string ExpectedLanguage()
{
    const char* language = std::getenv("BRINDLEWOOD_EXPECTED_LANGUAGE");
    return language ? language : "";
}

bool RightToLeft() { return ExpectedLanguage() == "ar"; }

#ifndef _WIN32
// GTK's own text as its catalogue for the language GTK is expected to speak (the program's, unless
// BRINDLEWOOD_EXPECTED_TOOLKIT_LANGUAGE names the region's own), read apart from the program.
wxString GtkText(const char* english)
{
    const char* toolkit = std::getenv("BRINDLEWOOD_EXPECTED_TOOLKIT_LANGUAGE");
    const std::string language = toolkit ? toolkit : ExpectedLanguage();
    if (language.empty())
        return english;
    wxTranslations gtk;
    gtk.SetLoader(new wxFileTranslationsLoader);
    gtk.SetLanguage(language);
    const wxString* translation = gtk.AddCatalog("gtk30") ? gtk.GetTranslatedString(english, "gtk30") : nullptr;
    return translation ? *translation : wxString(english);
}
#endif

// The catalogue as msgfmt wrote it, read apart from the program's choice: what a text must read as.
class Catalogue {
public:
    Catalogue()
    {
        if (ExpectedLanguage().empty())
            return;
        translations_.SetLoader(platform::CatalogueLoader(wxT(BRINDLEWOOD_CATALOGUES)));
        translations_.SetLanguage(ExpectedLanguage());
        loaded_ = translations_.AddCatalog("brindlewood");
    }
    bool Loaded() const { return loaded_; }
    // The translation, or the English text itself in English.
    wxString operator()(const char* english) const
    {
        if (ExpectedLanguage().empty())
            return english;
        const wxString* translation = translations_.GetTranslatedString(english, "brindlewood");
        return translation ? *translation : wxString(wxT("<untranslated: ")) + english + wxT(">");
    }
    // The form for `n` of a text with plural forms, by the catalogue's own rule.
    wxString operator()(const char* singular, const char* plural, unsigned n) const
    {
        if (ExpectedLanguage().empty())
            return n == 1 ? singular : plural;
        const wxString* translation = translations_.GetTranslatedString(singular, n, "brindlewood");
        return translation ? *translation : wxString(wxT("<untranslated: ")) + singular + wxT(">");
    }

private:
    wxTranslations translations_;
    bool loaded_ = false;
};

// The text without its spaces and line breaks: a box breaks lines at spaces where a script has
// them, and between characters where it has none (Chinese, Japanese). Where a break falls inside an
// isolated path the program closes the isolate before it and opens it again after, and a line it
// starts with a direction mark: those are taken out with the break.
std::string Squeezed(const std::string& shown)
{
    wxString text = wxString::FromUTF8(shown);
    text.Replace(wxString::FromUTF8("\n\xe2\x80\x8f"), wxT("\n"));              // a break, RLM
    text.Replace(wxString::FromUTF8("\n\xe2\x80\x8e"), wxT("\n"));              // a break, LRM
    text.Replace(wxString::FromUTF8("\xe2\x81\xa9\n\xe2\x81\xa8"), wxT("\n"));  // PDI, break, FSI
    text.Replace(wxT(" "), wxT(""));
    text.Replace(wxT("\n"), wxT(""));
    return text.utf8_string();
}

class InTheLanguage : public DialogTest {
protected:
    // Clicks Download and reads the box that the click brings up.
    NativeBox ClickAndReadTheBox()
    {
        NativeBox box;
        messageBoxes.LetBoxesShow();
        std::unique_ptr<wxTimer> reader;
        std::function<void()> read = [&] {
            ReadAndAnswerTheBox(box);
            if (!box.seen)
                reader = RunLater(50, read);
        };
        reader = RunLater(100, read);
        ClickDownload();
        return box;
    }

    Catalogue translated;
};

TEST_F(InTheLanguage, TheProgramChoosesTheExpectedCatalogue)
{
    EXPECT_EQ(ChosenLanguage, ExpectedLanguage());
    if (!ExpectedLanguage().empty()) {
        ASSERT_TRUE(translated.Loaded());
    }
    // A locale that is not installed leaves the C library's locale whole, never half set.
    if (std::getenv("BRINDLEWOOD_LOCALE_NOT_INSTALLED")) {
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    }
}

TEST_F(InTheLanguage, TheWindowShowsItsTexts)
{
    EXPECT_EQ(dialog->GetTitle(), translated("Brindlewood"));
    EXPECT_EQ(dialog->DownloadButton->GetLabel(), translated("&Download"));
    EXPECT_EQ(dialog->OpenFolderCheckBox->GetLabel(), translated("&Open Containing folder after download"));
    EXPECT_EQ(dialog->UrlText->GetHint(), translated("URL"));
    EXPECT_EQ(dialog->FolderPicker->GetPickerCtrl()->GetLabel(), translated("Browse"));
    if (!ExpectedLanguage().empty()) {
        EXPECT_NE(dialog->DownloadButton->GetLabelText(), "Download") << "translated, not left in English";
        EXPECT_NE(dialog->OpenFolderCheckBox->GetLabelText(), "Open Containing folder after download");
    }
}

TEST_F(InTheLanguage, AnInputErrorReadsInTheLanguageWithTheToolkitsButton)
{
    const NativeBox box = ClickAndReadTheBox();
    ASSERT_TRUE(box.seen);
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(messageBoxes.Shown()[0].caption, translated("Error").utf8_string());
    EXPECT_EQ(Squeezed(box.text), Squeezed(translated("Please select folder to download").utf8_string()));
    EXPECT_EQ(box.buttons, std::vector<std::string>{NativeButtonLabel(translated("&OK"))});
    EXPECT_EQ(box.rightToLeft, RightToLeft());
    EXPECT_TRUE(box.showsTheErrorIcon) << "a problem, with the desktop's error icon";
}

TEST_F(InTheLanguage, AFailureReadsInTheLanguageWithTheDownloadersOwnReasonInLinesThatFit)
{
    StandInsHere standIns;
    const std::string address = "https://example.org/" + std::string(120, 'v');
    standIns.WriteToStandardError("ERROR: Unsupported URL: " + address + "\n");
    standIns.ExitWith(1);
    TempDir folder;
    SetFolder(folder.Path());
    SetAddress(address);
    const NativeBox box = ClickAndReadTheBox();
    ASSERT_TRUE(box.seen);
    const wxString expected = wxString::Format(translated("Download failed: %s"),
                                               Isolated("ERROR: Unsupported URL: " + address));
    EXPECT_EQ(Squeezed(box.text), Squeezed(expected.utf8_string()));
    EXPECT_NE(box.text.find('\n'), std::string::npos) << "a line as long as the address is broken";
    EXPECT_EQ(box.buttons, std::vector<std::string>{NativeButtonLabel(translated("&OK"))});
}

#ifndef _WIN32
// A failure a newer yt-dlp may mend, from a yt-dlp more than 2 years old that pipx installed: the
// downloader's words, then its age by the language's plural rule and the way forward, in the language.
TEST_F(InTheLanguage, AnOldYtDlpsFailureSaysItsAgeAndHowToGetANewerOneInTheLanguage)
{
    StandIns::Setup setup;
    setup.downloaderName = "yt-dlp";
    StandIns standIns(setup);
    TempDir home;
    const std::string venv = home.MakeFolder(".local/share/pipx/venvs/yt-dlp/bin");
    std::filesystem::rename(standIns.Folder() + "/yt-dlp", venv + "/yt-dlp");
    std::filesystem::create_symlink(venv + "/yt-dlp", standIns.Folder() + "/yt-dlp");
    const std::string version = wxDateTime::Today()
                                    .Subtract(wxDateSpan::Years(2))
                                    .Subtract(wxDateSpan::Days(1))
                                    .Format(wxT("%Y.%m.%d"))
                                    .utf8_string();
    standIns.PrintVersion(version);
    standIns.WriteToStandardError("ERROR: Unsupported URL: https://example.org/video\n");
    standIns.ExitWith(1);
    TempDir folder;
    SetFolder(folder.Path());
    SetAddress("https://example.org/video");
    const NativeBox box = ClickAndReadTheBox();
    ASSERT_TRUE(box.seen);
    const wxString expected =
        wxString::Format(translated("Download failed: %s"),
                         Isolated("ERROR: Unsupported URL: https://example.org/video"))
        + wxT("\n")
        + wxString::Format(translated("yt-dlp %1$s is more than %2$d year old; a newer yt-dlp may fix this.",
                                      "yt-dlp %1$s is more than %2$d years old; a newer yt-dlp may fix this.", 2),
                           Isolated(version), 2)
        + wxT("\n")
        + translated("This yt-dlp was installed with pipx: run \"pipx upgrade yt-dlp\" in a terminal, then click "
                     "Download again.");
    EXPECT_EQ(Squeezed(box.text), Squeezed(expected.utf8_string()));
}
#endif

// Written right to left, the sentence keeps its order around a path and the downloader's own words
// (their colons, slashes and quotes), broken into lines that each keep the language's direction.
TEST_F(InTheLanguage, APathAndTheDownloadersWordsKeepTheirOrderOnEveryLine)
{
    StandInsHere standIns;
    TempDir folder;
    const std::string path = folder.Path() + "/x/ro/sub/" + std::string(60, 'v') + ".mp4.part";
    const std::string reason = "ERROR: unable to open for writing: [Errno 13] Permission denied: '" + path + "'";
    standIns.WriteToStandardError(reason + "\n");
    standIns.ExitWith(1);
    SetFolder(folder.Path());
    SetAddress("https://example.org/video");
    const NativeBox box = ClickAndReadTheBox();
    ASSERT_TRUE(box.seen);
    const wxString shown = wxString::FromUTF8(box.text);
    const wxString isolate = wxString::FromUTF8("\xe2\x81\xa8"), popIsolate = wxString::FromUTF8("\xe2\x81\xa9");
    // The reason whole, between isolates exactly where the language is written right to left.
    wxString sentence = translated("Download failed: %s");
    sentence.Replace(wxT("%s"), RightToLeft() ? isolate + reason + popIsolate : wxString(reason));
    EXPECT_EQ(Squeezed(box.text), Squeezed(sentence.utf8_string()));
    const wxArrayString lines = wxSplit(shown, '\n', '\0');
    EXPECT_GT(lines.size(), 2u) << "the reason takes several lines";
    for (const wxString& line : lines) {
        SCOPED_TRACE(line.utf8_string());
        EXPECT_TRUE(Shown(line).balanced) << "an isolate split over lines";
        if (RightToLeft()) {
            EXPECT_EQ(Shown(line).direction, 'R') << "a line laid out left to right in a right-to-left box";
        }
    }
}

TEST_F(InTheLanguage, EveryControlIsWholeAndInsideTheWindow)
{
    // The toolkit mirrors a right-to-left window's screen positions about the screen's corner rather
    // than the window's: measured with the window there, they agree with its client area.
    dialog->Move(0, 0);
    WaitUntil([this] { return dialog->GetScreenPosition() == wxPoint(0, 0); }, 1000);
    const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{dialog->UrlText, dialog->FolderPicker, dialog->DownloadButton,
                                          dialog->OpenFolderCheckBox, dialog->ProgressGauge,
                                          dialog->FolderPicker->GetPickerCtrl()}) {
        SCOPED_TRACE(control->GetName().utf8_string());
        const wxSize size = control->GetSize();
        const wxRect inDialog(dialog->ScreenToClient(control->GetScreenPosition()), size);
        EXPECT_TRUE(client.Contains(inDialog)) << "at " << inDialog.x << "," << inDialog.y << " " << size.x << "x"
                                               << size.y << " in " << client.width << "x" << client.height;
    }
    // Every label as wide as it needs. (The fields' heights are the layout's own, see LayoutScale.h.)
    for (wxWindow* control : std::initializer_list<wxWindow*>{dialog->DownloadButton, dialog->OpenFolderCheckBox,
                                                              dialog->FolderPicker->GetPickerCtrl()}) {
        SCOPED_TRACE(control->GetName().utf8_string());
        EXPECT_GE(control->GetSize().x, control->GetBestSize().x);
    }
    // A field's text scrolls, but its hint is shown whole. (The toolkit's best width for a field
    // laid out right to left counts the offset of its right-aligned text as margin.)
    EXPECT_GT(dialog->UrlText->GetSize().x, dialog->UrlText->GetTextExtent(dialog->UrlText->GetHint()).x);
}

TEST_F(InTheLanguage, IsMirroredExactlyWhenWrittenRightToLeft)
{
    EXPECT_EQ(dialog->GetLayoutDirection(), RightToLeft() ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    // The Browse button on the far side of the folder field from where a line of text starts.
    const int field = dialog->FolderPicker->GetTextCtrl()->GetScreenPosition().x;
    const int browse = dialog->FolderPicker->GetPickerCtrl()->GetScreenPosition().x;
    EXPECT_EQ(browse < field, RightToLeft());
    // The checkbox's box on the side a line starts from.
    EXPECT_EQ(ShowsItsBoxOnTheRight(*dialog->OpenFolderCheckBox), RightToLeft());
}

// The system's folder chooser, opened with the Browse button, is laid out in the program's direction,
// and on Linux titled in it and GTK's own texts in it speak the program's language.
TEST_F(InTheLanguage, TheFolderChooserIsMirroredExactlyWhenWrittenRightToLeft)
{
    NativeBox chooser;
    std::unique_ptr<wxTimer> reader;
    std::function<void()> read = [&] {
        ReadAndCancelTheFolderChooser(chooser);
        if (!chooser.seen)
            reader = RunLater(50, read);
    };
    reader = RunLater(200, read);
    wxWindow* browse = dialog->FolderPicker->GetPickerCtrl();
    wxCommandEvent click(wxEVT_BUTTON, browse->GetId());
    click.SetEventObject(browse);
    browse->ProcessWindowEvent(click);
    ASSERT_TRUE(chooser.seen);
    EXPECT_EQ(chooser.rightToLeft, RightToLeft());
#ifndef _WIN32
    // (On Windows the toolkit gives the chooser its title with IFileDialog::SetTitle, see its
    // src/msw/dirdlg.cpp; Wine's chooser keeps its own "Select Folder".)
    EXPECT_EQ(chooser.title, translated("Choose the download folder").utf8_string());
    // GTK's file list titles its columns from GTK's own catalogue.
    for (const char* column : {"Location", "Size"}) {
        const std::string title = GtkText(column).utf8_string();
        EXPECT_NE(std::find(chooser.columnTitles.begin(), chooser.columnTitles.end(), title),
                  chooser.columnTitles.end())
            << "GTK's chooser shows no column \"" << title << "\" among "
            << ::testing::PrintToString(chooser.columnTitles);
    }
#endif
}

}  // namespace
