// The application object: its start-up hook runs the whole program inside the main dialog's modal
// loop, and the process ends when the dialog closes.
#pragma once

#include <wx/app.h>

class quillonApp : public wxApp {
public:
    bool OnInit() override;
    // The direction of the language the program speaks, not of the system's formats.
    wxLayoutDirection GetLayoutDirection() const override;
};
