// Where the catalogues are, which languages the user asked for, and GTK's own texts and the C
// library's in the program's language.
#include "platform/Platform.h"
#include "platform/posix/LanguageOrder.h"

#include <gtk/gtk.h>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>

#include <gnu/libc-version.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace platform {

namespace {

// The toolkit learns which languages have a catalogue by looking into every language's folder where
// the system keeps catalogues (some hundreds of them; its cost is in bench/README.md), and choosing
// the language asks twice: the answer is kept for the process's life, in which no catalogue comes
// or goes.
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

bool IsSet(const char* value) { return value && *value; }

}  // namespace

namespace native {

std::vector<wxString> GettextLanguageOrder(const char* lcAll, const char* lcMessages, const char* lang,
                                           const char* language, bool cUtf8IsC)
{
    const char* messages = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : IsSet(lang) ? lang : "C";
    const wxString locale = wxString::FromUTF8(messages);
    const bool isC = locale == wxT("C") || locale == wxT("POSIX")
                     || (cUtf8IsC && (locale == wxT("C.UTF-8") || locale == wxT("C.utf8")));
    if (isC || !IsSet(language))
        return {locale};
    std::vector<wxString> order;
    wxStringTokenizer entries(wxString::FromUTF8(language), wxT(":"));
    while (entries.HasMoreTokens())
        if (const wxString entry = entries.GetNextToken(); !entry.empty())
            order.push_back(entry);
    if (order.empty())
        order.push_back(locale);
    return order;
}

bool GettextTakesCUtf8ForC()
{
    int major = 0, minor = 0;
    if (std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) != 2)  // NOLINT(cert-err34-c)
        return false;
    return major > 2 || (major == 2 && minor >= 39);
}

}  // namespace native

std::vector<wxString> PreferredLanguages()
{
    // NOLINTBEGIN(concurrency-mt-unsafe): read once at start-up, before any thread of the program's
    return native::GettextLanguageOrder(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                                        std::getenv("LANGUAGE"), native::GettextTakesCUtf8ForC());
    // NOLINTEND(concurrency-mt-unsafe)
}

wxTranslationsLoader* CatalogueLoader(const wxString& buildFolder)
{
    if (wxFileName::DirExists(buildFolder))
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(buildFolder);
    return new CataloguesOnThisSystem;
}

void UseLanguageForSystemTexts(const wxString& language, const wxString& asked, wxLayoutDirection direction)
{
    // GTK's texts and the system's error texts come from gettext, which takes the same list the
    // program chose from, but each domain its first entry that it has a catalogue for: GTK could
    // take a language listed before the program's, one the program has no catalogue for, or none
    // (it has no "zh_SG"). LANGUAGE names the entry the program chose by, as asked ("zh_HK", where
    // GTK has a catalogue of that region), then the program's catalogue ("zh_TW"); where the program
    // speaks English for want of a catalogue, so does gettext.
    // This runs once at start-up, before any thread of the program's: nothing reads the locale or the
    // environment meanwhile. Where either call fails, the system's texts merely stay in the language
    // the environment chose.
    if (language.empty())
        (void)std::setlocale(LC_MESSAGES, "C");  // NOLINT(concurrency-mt-unsafe): before any thread
    else {
        const wxString list = asked == language ? language : asked + wxT(":") + language;
        (void)setenv("LANGUAGE", list.utf8_str(), 1);  // NOLINT(concurrency-mt-unsafe): before any thread
    }
    // GTK takes its direction from its own translation, which the toolkit keeps in the C locale:
    // set here, it holds for every GTK window, the program's and GTK's own dialogs alike.
    gtk_widget_set_default_direction(direction == wxLayout_RightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
}

}  // namespace platform
