// Where the catalogues are, and GTK's own texts and the C library's in the program's language.
#include "platform/Platform.h"

#include <gtk/gtk.h>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>
#include <map>

namespace platform {

namespace {

// The toolkit learns which languages have a catalogue by looking into every language's folder where
// the system keeps catalogues (some hundreds of them, 3 ms), and choosing the language asks twice:
// the answer is kept for the process's life, in which no catalogue comes or goes.
class CataloguesOnThisSystem : public wxFileTranslationsLoader {
public:
    wxArrayString GetAvailableTranslations(const wxString& domain) const override
    {
        auto known = languages_.find(domain);
        if (known == languages_.end())
            known = languages_.emplace(domain, wxFileTranslationsLoader::GetAvailableTranslations(domain)).first;
        return known->second;
    }

private:
    mutable std::map<wxString, wxArrayString> languages_;
};

}  // namespace

wxTranslationsLoader* CatalogueLoader(const wxString& buildFolder)
{
    if (wxFileName::DirExists(buildFolder))
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(buildFolder);
    return new CataloguesOnThisSystem;
}

void UseLanguageForSystemTexts(const wxString& language, wxLayoutDirection direction)
{
    // GTK's texts and the system's error texts come from gettext, which reads LANGUAGE before the
    // locale: a list there may put another language first, and the locale's language may have no
    // catalogue of the program's, where English is spoken throughout.
    // This runs once at start-up, before any thread of the program's: nothing reads the locale or the
    // environment meanwhile. Where either call fails, the system's texts merely stay in the language
    // the environment chose.
    if (language.empty())
        (void)std::setlocale(LC_MESSAGES, "C");  // NOLINT(concurrency-mt-unsafe): before any thread
    else if (std::getenv("LANGUAGE"))
        (void)setenv("LANGUAGE", language.utf8_str(), 1);  // NOLINT(concurrency-mt-unsafe): before any thread
    // GTK takes its direction from its own translation, which the toolkit keeps in the C locale:
    // set here, it holds for every GTK window, the program's and GTK's own dialogs alike.
    gtk_widget_set_default_direction(direction == wxLayout_RightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
}

}  // namespace platform
