#include "app/quillonApp.h"

#include "platform/Platform.h"
#include "ui/BusyWait.h"
#include "ui/Language.h"
#include "ui/quillonDialog.h"

#include <wx/image.h>

wxIMPLEMENT_APP(quillonApp);

// Returning false tells the toolkit to skip its main loop: it cleans up and the process exits with
// status -1. The base class is not called, so command-line arguments are never parsed.
bool quillonApp::OnInit()
{
    wxInitAllImageHandlers();
    UseTheSystemsLanguage(CataloguesBesideTheProgram());
    platform::SetUpAtStartUp();
    {
        quillonDialog dialog(nullptr, wxID_ANY);
        SetTopWindow(&dialog);
        dialog.ShowModal();
    }
    // A download stopped as the window closed may take a moment to end and clean up; one that a
    // share holds longer is its watchdog's to end.
    WaitForWorkLeftRunning(std::chrono::seconds(2));
    return false;
}

wxLayoutDirection quillonApp::GetLayoutDirection() const { return ChosenLayoutDirection(); }
