// The program's only window: an address field, a folder picker, the Download button, a checkbox
// that asks for the folder to be opened afterwards, and a gauge that moves while a download runs.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxClipboardTextEvent;
class wxCheckBox;
class wxDirPickerCtrl;
class wxGauge;
class wxTextCtrl;

class quillonDialog : public wxDialog {
public:
    quillonDialog(wxWindow* parent, wxWindowID id);
    ~quillonDialog() override;

    // Owned by the dialog's window hierarchy.
    wxButton* DownloadButton;
    wxCheckBox* OpenFolderCheckBox;
    wxDirPickerCtrl* FolderPicker;
    wxTextCtrl* UrlText;
    wxGauge* ProgressGauge;

    // One per control; each also serves as its control's window name.
    static const wxWindowID ID_TEXTCTRL1;
    static const wxWindowID ID_BUTTON1;
    static const wxWindowID ID_CHECKBOX1;
    static const wxWindowID ID_DIRPICKERCTRL1;
    static const wxWindowID ID_GAUGE1;

private:
    // Sizes the controls for a display of this scale and for their text; returns the client size
    // that holds them.
    wxSize SizeControlsFor(double displayScale);
    void OnDpiChanged(wxDPIChangedEvent& event);
    void OnDownloadClick(wxCommandEvent& event);
    void OnUrlPaste(wxClipboardTextEvent& event);
    void ShowBusyLayout();
    void ShowNormalLayout();

    wxDECLARE_EVENT_TABLE();
};
