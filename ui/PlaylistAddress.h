// Whether an address names one video within a playlist: a YouTube watch page opened from a
// playlist or from one of the mixes a video page links to (`/watch?v=ID&list=…`, also on m. and
// music.), or `youtu.be/ID?list=…`. Given such an address, the downloaders fetch every video of the
// playlist unless told --no-playlist; the user who pasted it meant the one being watched. The
// address of a playlist itself (`/playlist?list=…`), or a watch page with a list but no video,
// names no one video and stays a playlist.
#pragma once

#include <wx/string.h>

bool NamesAVideoInAPlaylist(const wxString& address);
