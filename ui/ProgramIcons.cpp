#include "ui/ProgramIcons.h"

#include "platform/EmbeddedIcons.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

wxIconBundle ProgramIcons()
{
    wxIconBundle icons;
    for (std::size_t i = 0; i < EmbeddedApplicationIconCount; ++i) {
        wxMemoryInputStream png(EmbeddedApplicationIcons[i].data, EmbeddedApplicationIcons[i].size);
        icons.AddIcon(png, wxBITMAP_TYPE_PNG);
    }
    return icons;
}
