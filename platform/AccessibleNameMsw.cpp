// Windows screen readers ask each control's accessible object (MSAA) for its name; a control with
// no label of its own gets an object that answers with the name and leaves everything else to the
// system's standard object for that control.
#include "platform/AccessibleName.h"

#include <wx/access.h>
#include <wx/window.h>

namespace platform {

namespace {

class NamedAccessible : public wxAccessible {
public:
    NamedAccessible(wxWindow& control, const wxString& name) : wxAccessible(&control), name_(name) {}

    wxAccStatus GetName(int childId, wxString* name) override
    {
        if (childId != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = name_;
        return wxACC_OK;
    }

private:
    wxString name_;
};

}  // namespace

// The control owns and deletes its accessible object.
void SetAccessibleName(wxWindow& control, const wxString& name)
{
    control.SetAccessible(new NamedAccessible(control, name));
}

}  // namespace platform
