/*
 * Appends the piece in a loop; a count of zero or less gives empty text.
 */
#include "support/Repeated.h"

wxString Repeated(const wxString& piece, int times)
{
    wxString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
