// Names that screen readers announce for controls that carry no label of their own, such as a text
// field. Nothing on screen changes.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace platform {

void SetAccessibleName(wxWindow& control, const wxString& name);

}  // namespace platform
