#include "ui/quillonDialog.h"

#include "platform/Platform.h"
#include "ui/BusyWait.h"
#include "ui/DownloadRequest.h"
#include "ui/DownloadRun.h"
#include "ui/LayoutScale.h"
#include "ui/ScreenText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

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

void ShowError(const wxString& text) { wxMessageBox(FitForScreen(text), _("Error"), wxOK | wxCENTRE); }

bool UserWantsToStopAndClose()
{
    const wxString question = wxT("A download is running. Stop it and close Brindlewood?");
    const long style = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE;
    return wxMessageBox(FitForScreen(question), _("Brindlewood"), style) == wxYES;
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
    Create(parent, id, _("Brindlewood"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX, wxT("id"));
    SetIcons(platform::ApplicationIcons());
    auto* LayoutGrid = new wxGridBagSizer(0, 0);

    UrlText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, wxT("ID_TEXTCTRL1"));
    // A hint, not text: what the user types or pastes is the whole address.
    UrlText->SetHint(_("URL"));
    LayoutGrid->Add(UrlText, wxGBPosition(0, 0), wxDefaultSpan, CellFlags);

    auto* ButtonRow = new wxBoxSizer(wxHORIZONTAL);
    DownloadButton = new wxButton(this, ID_BUTTON1, _("Download"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxT("ID_BUTTON1"));
    ButtonRow->Add(DownloadButton, 1, CellFlags);
    LayoutGrid->Add(ButtonRow, wxGBPosition(4, 0), wxDefaultSpan, CellFlags);

    OpenFolderCheckBox = new wxCheckBox(this, ID_CHECKBOX1, _("Open Containing folder after download"),
                                        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                        wxT("ID_CHECKBOX1"));
    OpenFolderCheckBox->SetValue(false);
    LayoutGrid->Add(OpenFolderCheckBox, wxGBPosition(5, 0), wxDefaultSpan, CellFlags);

    FolderPicker = new wxDirPickerCtrl(this, ID_DIRPICKERCTRL1, wxEmptyString, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, wxDIRP_USE_TEXTCTRL | wxDIRP_DIR_MUST_EXIST,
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
    Bind(wxEVT_DPI_CHANGED, &quillonDialog::OnDpiChanged, this);

    Connect(ID_BUTTON1, wxEVT_BUTTON, wxCommandEventHandler(quillonDialog::OnDownloadClick));

    // The two fields and the gauge show no label a screen reader could announce.
    platform::SetAccessibleName(*UrlText, _("URL"));
    platform::SetAccessibleName(*FolderPicker->GetTextCtrl(), _("Folder"));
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
}

quillonDialog::~quillonDialog() = default;

void quillonDialog::OnDownloadClick(wxCommandEvent&)
{
    const wxString folder = platform::WithoutSurroundingQuotes(TrimmedField(FolderPicker->GetPath()));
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
    if (IsDownloaderSettingsFolder(*target)) {
        ShowError(SettingsFolderText(*target));
        return;
    }

    // The busy layout hides the button that usually has the focus; it gets it back afterwards.
    wxWindow* const focused = FindFocus();
    ShowBusyLayout();
    DownloadResult result;
    platform::DownloaderStop stop;
    RunWhileBusy(
        *ProgressGauge, [&] { result = RunDownload(*target, address, stop); },
        [&stop] {
            if (UserWantsToStopAndClose())
                stop.Request();
        },
        [&stop] { stop.Request(); });
    if (stop.Requested()) {
        ShowNormalLayout();
        Close();
        return;
    }
    // A failed download has nothing to show in the folder, which may not even exist.
    const std::optional<wxString> failure = DownloadFailureMessage(result, wxDateTime::Today());
    platform::LaunchFailure openFailure;
    const bool openFailed = !failure && OpenFolderCheckBox->IsChecked() && !platform::OpenFolder(*target, openFailure);
    ShowNormalLayout();
    if (focused && IsDescendant(focused))
        focused->SetFocus();

    if (failure)
        ShowError(*failure);
    if (openFailed)
        ShowError(LaunchFailureText(openFailure));
}

void quillonDialog::ShowBusyLayout()
{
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
}
