// The application object: its start-up hook runs the whole program inside the main dialog's modal
// loop, and the process ends when the dialog closes.
#pragma once

#include <wx/app.h>

class quillonApp : public wxApp {
public:
    bool OnInit() override;
};
