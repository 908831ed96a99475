// The program's catalogues inside the program, and Windows' own boxes and dialogs in its direction.
#include "platform/Platform.h"

#include <wx/arrstr.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#include <windows.h>

namespace platform {

namespace {

// The catalogues are the program's resources of type MOFILE, each named <catalogue>_<language>
// ("brindlewood_pt_BR"): the program stays one file. Windows keeps resource names in capitals and
// the toolkit lists them in small letters ("pt_br"), which its search for the user's languages
// ("pt_BR") would pass over: a region is written in capitals again.
class CataloguesInsideTheProgram : public wxResourceTranslationsLoader {
public:
    wxArrayString GetAvailableTranslations(const wxString& domain) const override
    {
        wxArrayString languages = wxResourceTranslationsLoader::GetAvailableTranslations(domain);
        for (wxString& language : languages) {
            const std::size_t underscore = language.find(wxT('_'));
            if (underscore != wxString::npos)
                language = language.Left(underscore) + language.Mid(underscore).Upper();
        }
        return languages;
    }
};

}  // namespace

wxTranslationsLoader* CatalogueLoader(const wxString&) { return new CataloguesInsideTheProgram; }

// The display languages, in which Windows shows its own dialogs, the folder chooser among them.
std::vector<wxString> PreferredLanguages()
{
    const wxVector<wxString> languages = wxUILocale::GetPreferredUILanguages();
    return std::vector<wxString>(languages.begin(), languages.end());
}

// The program's windows take their direction from the application object; the system's own (the
// message boxes, the folder chooser) from the process's default layout.
void UseLanguageForSystemTexts(const wxString&, const wxString&, wxLayoutDirection direction)
{
    SetProcessDefaultLayout(direction == wxLayout_RightToLeft ? LAYOUT_RTL : 0);
}

}  // namespace platform
