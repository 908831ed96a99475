#include "ui/Language.h"

#include "platform/Platform.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

const wxChar CatalogueName[] = wxT("brindlewood");

namespace {

wxLayoutDirection chosenDirection = wxLayout_LeftToRight;

// The toolkit's own texts that the window and its boxes show: the picker's button, the boxes'
// buttons and the folder chooser's. The program's catalogue carries them, in every language it
// speaks. The toolkit's catalogue (wxstd) is not loaded: the system has it for some languages only
// (none for Arabic, Korean or Brazilian Portuguese), and read whole at start-up for the few texts
// the window shows it would cost about 0.8 MiB and 5 ms. A text of the toolkit's that the program
// does not foresee here shows in English.
[[maybe_unused]] const char* const ToolkitTexts[] = {
    // TRANSLATORS: The button beside the folder field that opens the folder chooser.
    wxTRANSLATE("Browse"),
    // TRANSLATORS: Buttons of message boxes and of the folder chooser. The letter after "&" is
    // typed with Alt to press the button.
    wxTRANSLATE("&OK"),
    wxTRANSLATE("&Yes"),
    wxTRANSLATE("&No"),
    wxTRANSLATE("&Cancel"),
    wxTRANSLATE("Cancel"),
    wxTRANSLATE("&Open..."),
};

// The language of the catalogue that `preferred` names, or empty when there is none: the toolkit
// falls back on the system's language even where no catalogue has it.
wxString Available(const wxString& preferred, const wxArrayString& available)
{
    for (const wxString& language : available)
        if (language.IsSameAs(preferred, false))
            return language;
    return wxString();
}

}  // namespace

wxString CataloguesBesideTheProgram()
{
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    return program.GetPath() + wxFileName::GetPathSeparator() + wxT("locale");
}

wxString UseTheSystemsLanguage(const wxString& ownCatalogues)
{
    // The C library's locale: the system's error texts and GTK's own texts follow it. Where the
    // system's locale is not installed, nothing changes and the C locale stays whole.
    wxUILocale::UseDefault();

    auto* translations = new wxTranslations;
    translations->SetLoader(platform::CatalogueLoader(ownCatalogues));
    wxTranslations::Set(translations);
    const wxString english = wxUILocale::GetLanguageCanonicalName(wxLANGUAGE_ENGLISH_US);
    wxString language = Available(translations->GetBestTranslation(CatalogueName, english),
                                  translations->GetAvailableTranslations(CatalogueName));
    if (!language.empty()) {
        translations->SetLanguage(language);
        translations->AddCatalog(CatalogueName);
    } else
        translations->SetLanguage(english);

    const wxLanguageInfo* info = language.empty() ? nullptr : wxUILocale::FindLanguageInfo(language);
    chosenDirection = info && info->LayoutDirection == wxLayout_RightToLeft ? wxLayout_RightToLeft
                                                                            : wxLayout_LeftToRight;
    platform::UseLanguageForSystemTexts(language, chosenDirection);
    return language;
}

wxLayoutDirection ChosenLayoutDirection() { return chosenDirection; }
