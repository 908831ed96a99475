// The floor the program's start-up is measured against: the least a program of the same toolkit does
// to show the program's window in the user's language, started as the program is specified to start.
// Every image handler registered; the same five controls (an address field with a hint, a folder
// picker with its own field, a button, a check box and a gauge) in a grid-bag sizer, with the same
// title, client size and texts, and the program's window icons, read from the same built-in PNGs
// through the toolkit's PNG handler: the texts come from the program's own catalogue through the
// toolkit's lookup, in the locale the process was started in, as any translated program of this
// toolkit gets them. Nothing else the program does is done here: no toolkit catalogue, no names for
// screen readers, no checks of the display's scale.
#include "platform/EmbeddedIcons.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/gbsizer.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

namespace {

// The program's layout at 100 %, and the sizer flags it gives every control.
const wxSize ClientSize(584, 242);
constexpr int Border = 5;
// The toolkit's sizer flags mix its border and alignment enums by design.
// NOLINTNEXTLINE(bugprone-suspicious-enum-usage)
constexpr int CellFlags = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;

class FloorDialog : public wxDialog {
public:
    FloorDialog()
        : wxDialog(nullptr, wxID_ANY, _("Brindlewood"), wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX)
    {
        wxIconBundle icons;
        for (std::size_t i = 0; i < EmbeddedApplicationIconCount; ++i) {
            wxMemoryInputStream png(EmbeddedApplicationIcons[i].data, EmbeddedApplicationIcons[i].size);
            icons.AddIcon(png, wxBITMAP_TYPE_PNG);
        }
        SetIcons(icons);
        auto* grid = new wxGridBagSizer(0, 0);
        grid->SetEmptyCellSize(wxSize(10, 20));
        auto* url = new wxTextCtrl(this, wxID_ANY);
        url->SetHint(_("URL"));
        url->SetMinSize(wxSize(570, -1));
        grid->Add(url, wxGBPosition(0, 0), wxDefaultSpan, CellFlags, Border);
        auto* folder = new wxDirPickerCtrl(this, wxID_ANY, wxEmptyString, wxEmptyString, wxDefaultPosition,
                                           wxDefaultSize, wxDIRP_USE_TEXTCTRL | wxDIRP_DIR_MUST_EXIST);
        folder->SetMinSize(wxSize(264, -1));
        grid->Add(folder, wxGBPosition(2, 0), wxDefaultSpan, CellFlags, Border);
        auto* download = new wxButton(this, wxID_ANY, _("&Download"));
        download->SetDefault();
        grid->Add(download, wxGBPosition(4, 0), wxDefaultSpan, CellFlags, Border);
        grid->Add(new wxCheckBox(this, wxID_ANY, _("&Open Containing folder after download")), wxGBPosition(5, 0),
                  wxDefaultSpan, CellFlags, Border);
        grid->Add(new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(179, 27)), wxGBPosition(6, 0),
                  wxDefaultSpan, CellFlags, Border);
        SetSizer(grid);
        wxSize size = ClientSize;
        size.IncTo(grid->CalcMin());
        SetClientSize(size);
        Layout();
        // Where a dialog usually shows, and where the program puts its own.
        CentreOnScreen();
    }
};

class FloorApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        // The toolkit's way to follow the user's locale; it also lays the windows out in the
        // locale's direction.
        wxUILocale::UseDefault();
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
#ifdef __WXMSW__
        translations->SetLoader(new wxResourceTranslationsLoader);
#else
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(BRINDLEWOOD_CATALOGUES);
#endif
        translations->AddCatalog("brindlewood");
        FloorDialog dialog;
        SetTopWindow(&dialog);
        dialog.ShowModal();
        return false;
    }
};

}  // namespace

wxIMPLEMENT_APP(FloorApp);
