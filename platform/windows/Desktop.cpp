// The desktop on Windows: what the program inherits from its launcher, and names for screen readers.
#include "platform/Platform.h"

#include <wx/access.h>
#include <wx/window.h>

#include <windows.h>

namespace platform {

// Windows screen readers ask each control's accessible object (MSAA) for its name and description;
// a control given either gets an object that answers with them and leaves everything else to the
// system's standard object for that control.
namespace {

class ScreenReaderTexts : public wxAccessible {
public:
    explicit ScreenReaderTexts(wxWindow& control) : wxAccessible(&control) {}

    wxAccStatus GetName(int childId, wxString* name) override
    {
        if (childId != wxACC_SELF || name_.empty())
            return wxACC_NOT_IMPLEMENTED;
        *name = name_;
        return wxACC_OK;
    }

    wxAccStatus GetDescription(int childId, wxString* description) override
    {
        if (childId != wxACC_SELF || description_.empty())
            return wxACC_NOT_IMPLEMENTED;
        *description = description_;
        return wxACC_OK;
    }

    void SetName(const wxString& name) { name_ = name; }
    void SetDescription(const wxString& description) { description_ = description; }

private:
    wxString name_, description_;
};

// The control owns and deletes its accessible object.
ScreenReaderTexts& TextsOf(wxWindow& control)
{
    if (auto* texts = dynamic_cast<ScreenReaderTexts*>(control.GetAccessible()))
        return *texts;
    auto* texts = new ScreenReaderTexts(control);
    control.SetAccessible(texts);
    return *texts;
}

}  // namespace

void SetAccessibleName(wxWindow& control, const wxString& name) { TextsOf(control).SetName(name); }

void SetAccessibleDescription(wxWindow& control, const wxString& description)
{
    TextsOf(control).SetDescription(description);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control.GetHWND(), OBJID_CLIENT, CHILDID_SELF);
}

// MSAA's busy state belongs to the standard object of the window's class, which the toolkit does not
// reach: the busy cursor and the Download button hidden are what Windows' screen readers learn.
void SetBusyForScreenReaders(wxWindow&, bool) {}

// Nothing the program inherits on Windows needs setting right before its window opens.
void SetUpAtStartUp() {}

}  // namespace platform
