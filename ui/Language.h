// The one language the program speaks, chosen from the system's settings when it starts: its own
// texts, the toolkit's (the buttons of its boxes, the picker's Browse) and the system's own dialogs
// all in it, laid out in its direction. The program keeps no setting of its own for it.
#pragma once

#include <wx/intl.h>
#include <wx/string.h>

// The name of the program's catalogues, brindlewood.mo.
extern const wxChar CatalogueName[];

// Chooses the language, once, after the toolkit has started and before the first window: the first
// the system prefers, in the toolkit's order, among those the program has a catalogue for; English,
// which the texts are written in, when none of them fits. Catalogues are looked for where
// platform::CatalogueLoader says: on Linux in `ownCatalogues` (<language>/LC_MESSAGES/brindlewood.mo),
// when it exists, and where the system keeps them; on Windows inside the program. Returns the chosen
// catalogue's language ("de", "pt_BR"), empty for English.
wxString UseTheSystemsLanguage(const wxString& ownCatalogues);

// The folder "locale" beside the program, where a build keeps its catalogues.
wxString CataloguesBesideTheProgram();

// Right to left for a language written that way (Arabic), left to right for every other, English
// included, whatever the system's formats say. Left to right before a language is chosen.
wxLayoutDirection ChosenLayoutDirection();
