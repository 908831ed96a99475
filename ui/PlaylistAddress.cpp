#include "ui/PlaylistAddress.h"

#include <wx/arrstr.h>

namespace {

// Scheme and host are read without regard to case, as every browser does; the path and the
// query's names are not.
wxString HostOf(const wxString& address, wxString& rest)
{
    wxString withoutScheme = address;
    const wxString lower = address.Lower();
    for (const wxChar* scheme : {wxT("https://"), wxT("http://")})
        if (lower.StartsWith(scheme)) {
            withoutScheme = address.Mid(wxString(scheme).length());
            break;
        }
    // Without a scheme, the downloaders try the address again with one.
    const std::size_t end = withoutScheme.find_first_of(wxT("/?#"));
    rest = end == wxString::npos ? wxString() : withoutScheme.Mid(end);
    return withoutScheme.Left(end).Lower();
}

bool IsWordCharacter(wxUniChar c)
{
    return (c >= wxT('a') && c <= wxT('z')) || (c >= wxT('0') && c <= wxT('9')) || c == wxT('_');
}

// youtube.com or youtubekids.com, bare or under one name of its own such as www, m or music (not
// consent., which only asks for the user's consent).
bool IsYouTubeHost(const wxString& host)
{
    for (const wxChar* domain : {wxT("youtube.com"), wxT("youtubekids.com")}) {
        if (host == domain)
            return true;
        wxString label;
        if (host.EndsWith(wxString(wxT(".")) + domain, &label) && !label.empty() && label != wxT("consent")) {
            bool word = true;
            for (const wxUniChar c : label)
                word = word && IsWordCharacter(c);
            if (word)
                return true;
        }
    }
    return false;
}

// A video's ID, as in youtu.be/ID: eleven letters, digits, '-' or '_'.
bool IsVideoId(const wxString& text)
{
    if (text.length() != 11)
        return false;
    for (const wxUniChar c : text)
        if (!(IsWordCharacter(c) || (c >= wxT('A') && c <= wxT('Z')) || c == wxT('-')))
            return false;
    return true;
}

int HexValue(wxUniChar c)
{
    if (c >= wxT('0') && c <= wxT('9'))
        return static_cast<int>(c.GetValue() - wxT('0'));
    if (c >= wxT('a') && c <= wxT('f'))
        return static_cast<int>(c.GetValue() - wxT('a')) + 10;
    if (c >= wxT('A') && c <= wxT('F'))
        return static_cast<int>(c.GetValue() - wxT('A')) + 10;
    return -1;
}

// A query's name as the downloaders read it: '+' a blank, %XX the character it encodes.
wxString DecodedName(const wxString& name)
{
    wxString decoded;
    for (std::size_t i = 0; i < name.length(); ++i) {
        const int high = name[i] == wxT('%') && i + 2 < name.length() ? HexValue(name[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(name[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<wxChar>(high * 16 + low);
            i += 2;
        } else {
            decoded += name[i] == wxT('+') ? wxUniChar(wxT(' ')) : name[i];
        }
    }
    return decoded;
}

// True when the query (what follows '?', up to a '#') gives `name` a value that is not empty.
bool HasValue(const wxString& query, const wxString& name)
{
    for (const wxString& field : wxSplit(query, wxT('&'), wxT('\0'))) {
        const std::size_t equals = field.find(wxT('='));
        if (equals != wxString::npos && equals + 1 < field.length() && DecodedName(field.Left(equals)) == name)
            return true;
    }
    return false;
}

}  // namespace

bool NamesAVideoInAPlaylist(const wxString& address)
{
    wxString rest;
    const wxString host = HostOf(address, rest);
    // A list in the fragment is not the page's: the downloaders take the query alone.
    const wxString pathAndQuery = rest.BeforeFirst(wxT('#'));
    const wxString path = pathAndQuery.BeforeFirst(wxT('?'));
    const wxString query = pathAndQuery.AfterFirst(wxT('?'));
    if (!HasValue(query, wxT("list")))
        return false;
    if (host == wxT("youtu.be")) {
        wxString id = path.Mid(1);
        while (id.EndsWith(wxT("/")))
            id.RemoveLast();
        return path.StartsWith(wxT("/")) && IsVideoId(id);
    }
    return IsYouTubeHost(host) && path == wxT("/watch") && HasValue(query, wxT("v"));
}
