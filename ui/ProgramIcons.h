// The program's icon in the sizes its windows carry, for their title bars, docks and window switchers.
#pragma once

#include <wx/iconbndl.h>

// Read from the PNG files built into the program, so that a build that was never installed shows
// them too, by the toolkit's PNG handler, which start-up
// registers with the others. A window that carries them lends them to the windows it opens (its
// message boxes, the folder chooser); a Wayland desktop takes the icon from the menu entry instead.
wxIconBundle ProgramIcons();
