// Windows' own boxes and dialogs follow the program's language.
#include "platform/Platform.h"

#include <wx/msgdlg.h>

#include <windows.h>

namespace platform {

// The program's windows take their direction from the application object; the system's own (the
// message boxes, the folder chooser) from the process's default layout.
void UseLanguageForSystemTexts(const wxString&, wxLayoutDirection direction)
{
    SetProcessDefaultLayout(direction == wxLayout_RightToLeft ? LAYOUT_RTL : 0);
}

// The toolkit labels a box's buttons from its catalogue already, once translations are set up.
void LabelButtonsInTheProgramsLanguage(wxMessageDialog&) {}

}  // namespace platform
