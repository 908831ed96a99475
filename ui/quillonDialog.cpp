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

// A 5-pixel margin all round, centred both ways in its cell, never stretched.
constexpr int CellFlags = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
constexpr int CellBorder = 5;

void ShowError(const wxString& text) { wxMessageBox(FitForScreen(text), _("Error"), wxOK | wxCENTRE); }

bool UserWantsToStopAndClose()
{
    const wxString question = wxT("A download is running. Stop it and close Brindlewood?");
    const long style = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE;
    return wxMessageBox(FitForScreen(question), _("Brindlewood"), style) == wxYES;
}

}  // namespace

quillonDialog::quillonDialog(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, _("Brindlewood"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX, wxT("id"));
    SetClientSize(wxSize(584, 242));
    const double scale = TextScale(GetCharHeight());
    SetIcons(platform::ApplicationIcons());
    auto* LayoutGrid = new wxGridBagSizer(0, 0);
    LayoutGrid->SetEmptyCellSize(Scaled(LayoutGrid->GetEmptyCellSize(), scale));

    // The fields start at the toolkit's best height and then get what their text needs.
    const wxSize urlSize = Scaled(wxSize(570, 18), scale);
    UrlText = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxSize(urlSize.x, wxDefaultCoord),
                             0, wxDefaultValidator, wxT("ID_TEXTCTRL1"));
    // A hint, not text: what the user types or pastes is the whole address.
    UrlText->SetHint(_("URL"));
    UrlText->SetMinSize(wxSize(urlSize.x, FieldHeight(urlSize.y, UrlText->GetBestSize().y, UrlText->GetCharHeight())));
    LayoutGrid->Add(UrlText, wxGBPosition(0, 0), wxDefaultSpan, CellFlags, CellBorder);

    auto* ButtonRow = new wxBoxSizer(wxHORIZONTAL);
    DownloadButton = new wxButton(this, ID_BUTTON1, _("Download"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxT("ID_BUTTON1"));
    ButtonRow->Add(DownloadButton, 1, CellFlags, CellBorder);
    LayoutGrid->Add(ButtonRow, wxGBPosition(4, 0), wxDefaultSpan, CellFlags, CellBorder);

    OpenFolderCheckBox = new wxCheckBox(this, ID_CHECKBOX1, _("Open Containing folder after download"),
                                        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                        wxT("ID_CHECKBOX1"));
    OpenFolderCheckBox->SetValue(false);
    LayoutGrid->Add(OpenFolderCheckBox, wxGBPosition(5, 0), wxDefaultSpan, CellFlags, CellBorder);

    // Only the folder field's text needs its height; the Browse button beside it fits its label in less.
    const wxSize pickerSize = Scaled(wxSize(264, 23), scale);
    FolderPicker = new wxDirPickerCtrl(this, ID_DIRPICKERCTRL1, wxEmptyString, wxEmptyString, wxDefaultPosition,
                                       pickerSize, wxDIRP_USE_TEXTCTRL | wxDIRP_DIR_MUST_EXIST,
                                       wxDefaultValidator, wxT("ID_DIRPICKERCTRL1"));
    wxTextCtrl& folderField = *FolderPicker->GetTextCtrl();
    // The toolkit holds a folder's path to 512 characters; the system allows longer ones.
    folderField.SetMaxLength(0);
    const int folderFieldHeight = FieldHeight(pickerSize.y, folderField.GetBestSize().y, folderField.GetCharHeight());
    folderField.SetMinSize(wxSize(wxDefaultCoord, folderFieldHeight));
    FolderPicker->SetMinSize(wxSize(pickerSize.x, folderFieldHeight));
    LayoutGrid->Add(FolderPicker, wxGBPosition(2, 0), wxDefaultSpan, CellFlags, CellBorder);

    ProgressGauge = new wxGauge(this, ID_GAUGE1, 100, wxDefaultPosition, Scaled(wxSize(179, 27), scale), 0,
                                wxDefaultValidator, wxT("ID_GAUGE1"));
    LayoutGrid->Add(ProgressGauge, wxGBPosition(6, 0), wxDefaultSpan, CellFlags, CellBorder);

    // Tab follows the column from top to bottom, not the order the controls were made in.
    FolderPicker->MoveAfterInTabOrder(UrlText);
    DownloadButton->MoveAfterInTabOrder(FolderPicker);
    OpenFolderCheckBox->MoveAfterInTabOrder(DownloadButton);

    SetSizer(LayoutGrid);
    // With the usual text the content fits the laid-out client size; larger text grows the dialog
    // to hold it all.
    wxSize clientSize = Scaled(GetClientSize(), scale);
    clientSize.IncTo(LayoutGrid->CalcMin());
    SetClientSize(clientSize);
    Layout();

    Connect(ID_BUTTON1, wxEVT_BUTTON, wxCommandEventHandler(quillonDialog::OnDownloadClick));

    // The two fields and the gauge show no label a screen reader could announce.
    platform::SetAccessibleName(*UrlText, _("URL"));
    platform::SetAccessibleName(*FolderPicker->GetTextCtrl(), _("Folder"));
    platform::SetAccessibleName(*ProgressGauge, _("Download progress"));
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
