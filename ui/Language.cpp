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
// the window shows it would make every start slower and larger (bench/README.md). A text of the
// toolkit's that the program does not foresee here shows in English.
[[maybe_unused]] const char* const ToolkitTexts[] = {
    // TRANSLATORS: The button beside the folder field that opens the folder chooser.
    wxTRANSLATE("Browse"),
    // TRANSLATORS: Buttons of message boxes and of the folder chooser. The letter after "&" is
    // typed with Alt to press the button.
    wxTRANSLATE("&OK"),
    // TRANSLATORS: A question box's button, shown beside "No": choose a letter after "&" that "No"
    // does not use.
    wxTRANSLATE("&Yes"),
    // TRANSLATORS: A question box's button, shown beside "Yes": choose a letter after "&" that
    // "Yes" does not use.
    wxTRANSLATE("&No"),
    // TRANSLATORS: The folder chooser's button, shown beside "Open...": choose a letter after "&"
    // that "Open..." does not use.
    wxTRANSLATE("&Cancel"),
    wxTRANSLATE("Cancel"),
    // TRANSLATORS: The folder chooser's button, shown beside "Cancel": choose a letter after "&"
    // that "Cancel" does not use.
    wxTRANSLATE("&Open..."),
};

// One entry of a list of preferred languages, taken apart: "zh_Hant_TW.UTF-8@x" has the language
// "zh", the script "Hant" and the region "TW".
struct AskedLanguage {
    wxString language, script, region;
};

AskedLanguage TakenApart(const wxString& entry)
{
    wxString name = entry.BeforeFirst(wxT('.')).BeforeFirst(wxT('@'));
    name.Replace(wxT("-"), wxT("_"));
    const wxArrayString parts = wxSplit(name, wxT('_'), wxT('\0'));
    AskedLanguage asked;
    if (parts.empty())
        return asked;
    asked.language = parts[0].Lower();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].length() == 4)
            asked.script = parts[i].Left(1).Upper() + parts[i].Mid(1).Lower();
        else if (asked.region.empty())
            asked.region = parts[i].Upper();
    }
    return asked;
}

wxString Available(const wxString& catalogue, const wxArrayString& available)
{
    for (const wxString& language : available)
        if (language.IsSameAs(catalogue, false))
            return language;
    return wxString();
}

// The catalogue written in the script Chinese is written in where it is asked for.
wxString ChineseCatalogue(const AskedLanguage& asked)
{
    const bool traditional = asked.script == wxT("Hant")
                             || (asked.script.empty()
                                 && (asked.region == wxT("TW") || asked.region == wxT("HK")
                                     || asked.region == wxT("MO")));
    return traditional ? wxT("zh_TW") : wxT("zh_CN");
}

}  // namespace

CatalogueChoice ChooseCatalogue(const std::vector<wxString>& preferred, const wxArrayString& available)
{
    for (const wxString& entry : preferred) {
        const AskedLanguage asked = TakenApart(entry);
        if (asked.language.empty() || asked.language == wxT("c") || asked.language == wxT("posix")
            || asked.language == wxT("en"))
            return {};
        if (asked.language == wxT("zh")) {
            if (const wxString found = Available(ChineseCatalogue(asked), available); !found.empty())
                return {found, entry};
            continue;
        }
        for (const wxString& catalogue : {asked.language + wxT("_") + asked.region, asked.language})
            if (const wxString found = Available(catalogue, available); !found.empty())
                return {found, entry};
        for (const wxString& language : available)
            if (language.Lower().StartsWith(asked.language + wxT("_")))
                return {language, entry};
    }
    return {};
}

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
    const CatalogueChoice choice = ChooseCatalogue(platform::PreferredLanguages(),
                                                   translations->GetAvailableTranslations(CatalogueName));
    const wxString& language = choice.catalogue;
    if (!language.empty()) {
        translations->SetLanguage(language);
        translations->AddCatalog(CatalogueName);
    } else
        translations->SetLanguage(wxUILocale::GetLanguageCanonicalName(wxLANGUAGE_ENGLISH_US));

    const wxLanguageInfo* info = language.empty() ? nullptr : wxUILocale::FindLanguageInfo(language);
    chosenDirection = info && info->LayoutDirection == wxLayout_RightToLeft ? wxLayout_RightToLeft
                                                                            : wxLayout_LeftToRight;
    platform::UseLanguageForSystemTexts(language, choice.asked, chosenDirection);
    return language;
}

wxLayoutDirection ChosenLayoutDirection() { return chosenDirection; }
