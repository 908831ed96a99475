// The one language the program speaks, chosen from the system's settings when it starts: its own
// texts, the toolkit's (the buttons of its boxes, the picker's Browse) and the system's own dialogs
// all in it, laid out in its direction. The program keeps no setting of its own for it.
#pragma once

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <vector>

// The name of the program's catalogues, brindlewood.mo.
extern const wxChar CatalogueName[];

// Chooses the language, once, after the toolkit has started and before the first window: the first
// the system prefers (platform::PreferredLanguages) among those the program has a catalogue for;
// English, which the texts are written in, when none of them fits. Catalogues are looked for where
// platform::CatalogueLoader says: on Linux in `ownCatalogues` (<language>/LC_MESSAGES/brindlewood.mo),
// when it exists, and where the system keeps them; on Windows inside the program. Returns the chosen
// catalogue's language ("de", "pt_BR"), empty for English.
wxString UseTheSystemsLanguage(const wxString& ownCatalogues);

// The catalogue for the languages the user prefers, and the entry that chose it.
struct CatalogueChoice {
    wxString catalogue;  // as in `available` ("zh_TW"); empty for English
    wxString asked;      // as in `preferred` ("zh_HK.UTF-8"); empty when none fitted
};

// The first entry of `preferred` ("de_AT.UTF-8@euro", "zh-Hant-TW", "pt") that a catalogue of
// `available` fits: the catalogue of its language and region, else of its language alone, else
// another region's of its language. Chinese is two written languages: Traditional (zh_TW) for
// Taiwan, Hong Kong and Macau and where the script is asked for (zh_Hant), Simplified (zh_CN)
// everywhere else, never the one for the other. English ("en", "en_GB"), "C" and "POSIX" choose
// English, which the texts are written in, as does a list no catalogue fits.
CatalogueChoice ChooseCatalogue(const std::vector<wxString>& preferred, const wxArrayString& available);

// The folder "locale" beside the program, where a build keeps its catalogues.
wxString CataloguesBesideTheProgram();

// Right to left for a language written that way (Arabic), left to right for every other, English
// included, whatever the system's formats say. Left to right before a language is chosen.
wxLayoutDirection ChosenLayoutDirection();
