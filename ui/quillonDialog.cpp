#include "ui/quillonDialog.h"

#include "platform/Platform.h"
#include "ui/BusyWait.h"
#include "ui/DownloadRequest.h"
#include "ui/DownloadRun.h"
#include "ui/FailureTexts.h"
#include "ui/LayoutScale.h"
#include "ui/ProgramIcons.h"
#include "ui/ScreenText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/clntdata.h>
#include <wx/display.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>

const wxWindowID quillonDialog::ID_TEXTCTRL1 = wxNewId();
const wxWindowID quillonDialog::ID_BUTTON1 = wxNewId();
const wxWindowID quillonDialog::ID_CHECKBOX1 = wxNewId();
const wxWindowID quillonDialog::ID_DIRPICKERCTRL1 = wxNewId();
const wxWindowID quillonDialog::ID_GAUGE1 = wxNewId();

wxBEGIN_EVENT_TABLE(quillonDialog, wxDialog)
wxEND_EVENT_TABLE()

namespace {

// Centred both ways in its cell, never stretched, with a margin all round.
// The toolkit's sizer flags mix its border and alignment enums by design.
// NOLINTNEXTLINE(bugprone-suspicious-enum-usage)
constexpr int CellFlags = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;

// The layout at 100 % with the usual text; see LayoutScale.h.
const wxSize LaidOutClientSize(584, 242);
const wxSize LaidOutEmptyCellSize(10, 20);  // an empty row spaces the controls apart
const wxSize LaidOutUrlSize(570, 18);
const wxSize LaidOutPickerSize(264, 23);
const wxSize LaidOutGaugeSize(179, 27);
constexpr int LaidOutCellBorder = 5;

// A message box in the program's language, its buttons included; returns the button chosen
// (wxID_OK, wxID_YES, wxID_NO). The buttons carry the toolkit's labels from the program's
// catalogues: the system would label them in its own language (GTK's follows the C library's
// locale, which may be another or not installed; Windows' its display language, where the program
// may speak English for want of a catalogue).
int ShowBox(const wxString& text, const wxString& caption, long style)
{
    wxMessageDialog box(nullptr, FitForScreen(text), caption, style);
    // The text as written, for whoever reads the box back: its lines may also break inside a long
    // word, where no space was, so they cannot be joined into it again.
    box.SetClientObject(new wxStringClientData(text));
    if (style & wxYES_NO)
        box.SetYesNoLabels(wxGetStockLabel(wxID_YES), wxGetStockLabel(wxID_NO));
    else
        box.SetOKLabel(wxGetStockLabel(wxID_OK));
    return platform::ShowMessageBox(box);
}

// A problem, with the desktop's error icon.
// TRANSLATORS: The title of every box that reports a problem.
void ShowError(const wxString& text) { ShowBox(text, _("Error"), wxOK | wxCENTRE | wxICON_ERROR); }

// Something the program did on the user's behalf that they need to know of.
void ShowWarning(const wxString& text) { ShowBox(text, _("Brindlewood"), wxOK | wxICON_WARNING | wxCENTRE); }

// How a download went, when that is worth knowing but nothing is wrong.
void ShowInformation(const wxString& text) { ShowBox(text, _("Brindlewood"), wxOK | wxICON_INFORMATION | wxCENTRE); }

bool UserWantsToStopAndClose()
{
    // TRANSLATORS: Asked when the user closes the window while a download runs; the buttons are Yes
    // and No.
    const wxString question = _("A download is running. Stop it and close Brindlewood?");
    const long style = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE;
    return ShowBox(question, _("Brindlewood"), style) == wxID_YES;
}

// Moves the window as little as it takes to lie within the work area of the display it is on, as
// far as it fits there.
void KeepWithinWorkArea(wxWindow& window)
{
    const int shownOn = wxDisplay::GetFromWindow(&window);
    const wxRect area = wxDisplay(shownOn == wxNOT_FOUND ? 0u : static_cast<unsigned>(shownOn)).GetClientArea();
    const wxRect rect = window.GetRect();
    const int x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    const int y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    if (x != rect.x || y != rect.y)
        window.Move(x, y);
}

void SetBorders(wxSizer& sizer, int border)
{
    for (wxSizerItem* item : sizer.GetChildren()) {
        item->SetBorder(border);
        if (wxSizer* inner = item->GetSizer())
            SetBorders(*inner, border);
    }
}

}  // namespace

quillonDialog::quillonDialog(wxWindow* parent, wxWindowID id)
{
    // TRANSLATORS: The program's name: the window's title, and the caption of its question.
    Create(parent, id, _("Brindlewood"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX, wxT("id"));
    SetIcons(ProgramIcons());
    auto* LayoutGrid = new wxGridBagSizer(0, 0);

    UrlText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             wxT("ID_TEXTCTRL1"));
    // A hint, not text: what the user types or pastes is the whole address.
    // TRANSLATORS: Shown inside the empty field where the user types or pastes the address of the
    // web page whose media is to be downloaded; also the field's name for screen readers.
    UrlText->SetHint(_("URL"));
    LayoutGrid->Add(UrlText, wxGBPosition(0, 0), wxDefaultSpan, CellFlags);

    auto* ButtonRow = new wxBoxSizer(wxHORIZONTAL);
    // TRANSLATORS: The button that starts the download. The letter after "&" is typed with Alt to
    // press it; choose one that the checkbox's label below does not use.
    DownloadButton = new wxButton(this, ID_BUTTON1, _("&Download"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxT("ID_BUTTON1"));
    // Enter in either field starts the download.
    DownloadButton->SetDefault();
    ButtonRow->Add(DownloadButton, 1, CellFlags);
    LayoutGrid->Add(ButtonRow, wxGBPosition(4, 0), wxDefaultSpan, CellFlags);

    // TRANSLATORS: A checkbox: when ticked, the download folder is opened in the file manager once
    // the download has ended. The letter after "&" is typed with Alt to tick it; choose one that the
    // Download button's label does not use.
    OpenFolderCheckBox = new wxCheckBox(this, ID_CHECKBOX1, _("&Open Containing folder after download"),
                                        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxT("ID_CHECKBOX1"));
    OpenFolderCheckBox->SetValue(false);
    LayoutGrid->Add(OpenFolderCheckBox, wxGBPosition(5, 0), wxDefaultSpan, CellFlags);

    // TRANSLATORS: The title of the folder chooser that the Browse button opens.
    FolderPicker = new wxDirPickerCtrl(this, ID_DIRPICKERCTRL1, wxEmptyString, _("Choose the download folder"),
                                       wxDefaultPosition, wxDefaultSize, wxDIRP_USE_TEXTCTRL | wxDIRP_DIR_MUST_EXIST,
                                       wxDefaultValidator, wxT("ID_DIRPICKERCTRL1"));
    // The toolkit holds a folder's path to 512 characters; the system allows longer ones.
    FolderPicker->GetTextCtrl()->SetMaxLength(0);
    LayoutGrid->Add(FolderPicker, wxGBPosition(2, 0), wxDefaultSpan, CellFlags);

    ProgressGauge = new wxGauge(this, ID_GAUGE1, 100, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                wxT("ID_GAUGE1"));
    LayoutGrid->Add(ProgressGauge, wxGBPosition(6, 0), wxDefaultSpan, CellFlags);

    // Tab follows the column from top to bottom, not the order the controls were made in.
    FolderPicker->MoveAfterInTabOrder(UrlText);
    DownloadButton->MoveAfterInTabOrder(FolderPicker);
    OpenFolderCheckBox->MoveAfterInTabOrder(DownloadButton);

    SetSizer(LayoutGrid);
    SetClientSize(SizeControlsFor(DisplayScale(*this)));
    Layout();
    // Where the system would place it, a dialog scaled for a high-density display may reach past the
    // screen's edge; centred, it is kept within the work area.
    CentreOnScreen();
    Bind(wxEVT_DPI_CHANGED, &quillonDialog::OnDpiChanged, this);

    Connect(ID_BUTTON1, wxEVT_BUTTON, wxCommandEventHandler(quillonDialog::OnDownloadClick));
    UrlText->Bind(wxEVT_TEXT_PASTE, &quillonDialog::OnUrlPaste, this);

    // The two fields and the gauge show no label a screen reader could announce.
    platform::SetAccessibleName(*UrlText, _("URL"));
    // TRANSLATORS: The name screen readers announce for the field that holds the download folder.
    platform::SetAccessibleName(*FolderPicker->GetTextCtrl(), _("Folder"));
    // TRANSLATORS: The name screen readers announce for the bar that moves while a download runs.
    platform::SetAccessibleName(*ProgressGauge, _("Download progress"));
}

wxSize quillonDialog::SizeControlsFor(double displayScale)
{
    // The controls' text, which the toolkit sets for the display each control is on.
    const double scale = LayoutScale(displayScale, UrlText->GetCharHeight());
    auto& grid = static_cast<wxGridBagSizer&>(*GetSizer());
    grid.SetEmptyCellSize(Scaled(LaidOutEmptyCellSize, scale));
    SetBorders(grid, Scaled(LaidOutCellBorder, scale));

    // The fields are as tall as their laid-out height, the toolkit's best height or their text
    // needs, whichever is most.
    const wxSize urlSize = Scaled(LaidOutUrlSize, scale);
    UrlText->SetMinSize(wxSize(urlSize.x, FieldHeight(urlSize.y, UrlText->GetBestSize().y, UrlText->GetCharHeight())));
    // Only the folder field's text needs its height; the Browse button beside it fits its label in less.
    const wxSize pickerSize = Scaled(LaidOutPickerSize, scale);
    wxTextCtrl& folderField = *FolderPicker->GetTextCtrl();
    const int folderFieldHeight = FieldHeight(pickerSize.y, folderField.GetBestSize().y, folderField.GetCharHeight());
    folderField.SetMinSize(wxSize(wxDefaultCoord, folderFieldHeight));
    FolderPicker->SetMinSize(wxSize(pickerSize.x, folderFieldHeight));
    ProgressGauge->SetMinSize(Scaled(LaidOutGaugeSize, scale));

    // With the usual text the content fits the laid-out client size; larger text grows the dialog
    // to hold it all.
    wxSize clientSize = Scaled(LaidOutClientSize, scale);
    clientSize.IncTo(grid.CalcMin());
    return clientSize;
}

// The toolkit has already given the controls the new display's fonts. A maximised dialog takes the
// place the system offers; otherwise it keeps its centre, which is on the new display.
void quillonDialog::OnDpiChanged(wxDPIChangedEvent& event)
{
    const wxSize clientSize = SizeControlsFor(DisplayScale(event.GetNewDPI().y));
    if (IsMaximized()) {
        event.Skip();
        return;
    }
    const wxRect before = GetRect();
    SetClientSize(clientSize);
    Layout();
    Move(before.GetPosition() + (before.GetSize() - GetSize()) / 2);
    KeepWithinWorkArea(*this);
}

quillonDialog::~quillonDialog() = default;

void quillonDialog::OnDownloadClick(wxCommandEvent&)
{
    // The field's text as typed or pasted: the picker's own path has been through wxFileName, which
    // takes a pasted "C:\My Videos" with its quotes for a relative folder and drops the colon.
    const wxString folder = platform::WithoutSurroundingQuotes(TrimmedField(FolderPicker->GetTextCtrl()->GetValue()));
    const wxString address = TrimmedField(UrlText->GetValue());
    if (const auto problem = CheckDownloadInput(folder, address)) {
        ShowError(*problem);
        return;
    }
    const std::optional<wxString> target = FolderWithHome(folder, platform::HomeFolder());
    if (!target) {
        ShowError(NoHomeFolderText());
        return;
    }

    platform::SetAccessibleDescription(*DownloadButton, wxString());
    ShowBusyLayout();
    // Shared with the work, which may outlive this call when the user closes the window meanwhile.
    struct Download {
        wxString folder, address;
        DownloadResult result;
        platform::DownloaderStop stop;
    };
    const auto download = std::make_shared<Download>();
    download->folder = *target;
    download->address = address;
    const bool ended = RunWhileBusy(
        *ProgressGauge,
        [download] { download->result = RunDownload(download->folder, download->address, download->stop); },
        // What cannot end at once (a downloader held by a share that does not answer) is left to end
        // on its own: the window closes all the same.
        [download] {
            if (!UserWantsToStopAndClose())
                return false;
            download->stop.Request();
            return true;
        },
        [download] { download->stop.Request(); });
    if (!ended || download->stop.Requested()) {
        ShowNormalLayout();
        Close();
        return;
    }
    const DownloadResult& result = download->result;
    // A failed download has nothing to show in the folder, which may not even exist.
    const std::optional<wxString> failure = DownloadFailureMessage(result, wxDateTime::Today());
    platform::LaunchFailure openFailure;
    const bool openFailed = !failure && OpenFolderCheckBox->IsChecked()
                            && !platform::OpenFolder(FolderLandedIn(result, *target), openFailure);
    ShowNormalLayout();
    // The busy layout hid the button; with the focus back on it a screen reader tells the run's end,
    // and a successful one in the button's description.
    if (!failure)
        // TRANSLATORS: What screen readers say after the Download button's name once a download has
        // succeeded.
        platform::SetAccessibleDescription(*DownloadButton, _("The download has finished."));
    DownloadButton->SetFocus();

    if (failure)
        ShowError(*failure);
    if (result.leftBehind)
        ShowError(LeftBehindText(*result.leftBehind));
    if (openFailed)
        ShowError(LaunchFailureText(openFailure));
    if (const std::optional<wxString> renamed = RenamedSettingsFilesMessage(result, *target))
        ShowWarning(*renamed);
    if (!failure)
        for (const DownloadNote& note : DownloadNotesMessages(result, *target))
            note.kind == DownloadNote::Kind::Warning ? ShowWarning(note.text) : ShowInformation(note.text);
}

// Two addresses copied one per line must not run together into one: a paste brings its first line.
void quillonDialog::OnUrlPaste(wxClipboardTextEvent& event)
{
    wxTextDataObject pasted;
    if (!wxTheClipboard->Open()) {
        event.Skip();
        return;
    }
    const bool gotText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(pasted);
    wxTheClipboard->Close();
    if (!gotText) {
        event.Skip();
        return;
    }
    UrlText->WriteText(FirstLineOfPaste(pasted.GetText()));
}

void quillonDialog::ShowBusyLayout()
{
    platform::SetBusyForScreenReaders(*this, true);
    FolderPicker->Hide();
    DownloadButton->Hide();
    ProgressGauge->Show();
    ProgressGauge->Pulse();
}

void quillonDialog::ShowNormalLayout()
{
    ProgressGauge->Hide();
    FolderPicker->Show();
    DownloadButton->Show();
    // GTK takes the default from a button it hides.
    DownloadButton->SetDefault();
    platform::SetBusyForScreenReaders(*this, false);
}
