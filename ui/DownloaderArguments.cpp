#include "ui/DownloaderArguments.h"

#include "ui/Characters.h"
#include "ui/PlaylistAddress.h"

#include <wx/arrstr.h>

namespace {

const wxChar TitleAndExtensionTemplate[] = wxT("%(title)s.%(ext)s");

// File systems allow 255 bytes a name. Besides the title it holds the extension and, while yt-dlp
// works, a format's ".f<id>", ".temp", ".part", ".ytdl" or a fragment's "-Frag<n>": 55 bytes leave
// room for them together. The cut never splits a character; the few characters yt-dlp replaces
// after cutting (such as '/' and ':') grow by two bytes each, and the room covers many of them.
const wxChar ByteLimitedTitleAndExtensionTemplate[] = wxT("%(title).200B.%(ext)s");

}  // namespace

wxString FileNameTemplate(const platform::DownloaderDialect& dialect)
{
    return dialect.cutsTitlesInBytes ? ByteLimitedTitleAndExtensionTemplate : TitleAndExtensionTemplate;
}

wxString OutputTemplate(const wxString& folder, const platform::DownloaderDialect& dialect)
{
    wxString escapedFolder = folder;
    escapedFolder.Replace(wxT("%"), wxT("%%"));
    return escapedFolder + platform::PathSeparator + FileNameTemplate(dialect);
}

std::vector<wxString> DownloaderArguments(const wxString& folder, const wxString& address,
                                          const platform::DownloaderDialect& dialect)
{
    std::vector<wxString> arguments;
    if (NamesAVideoInAPlaylist(address))
        arguments.emplace_back(wxT("--no-playlist"));
    // "--" ends the downloader's options, so that an address starting with a dash is still an address.
    arguments.insert(arguments.end(), {wxT("-o"), OutputTemplate(folder, dialect), wxT("--"), address});
    return arguments;
}

std::vector<wxString> ConfigurationOptions(const platform::DownloaderDialect& dialect, const ConfigurationFiles& files)
{
    if (dialect.readsSeveralSettingsFiles) {
        std::vector<wxString> options{wxT("--ignore-config")};
        for (const wxString& file : {files.user, files.system})
            if (!file.empty())
                options.insert(options.end(), {wxT("--config-locations"), file});
        return options;
    }
    // youtube-dl reads only the file named with --config-location, and takes only one.
    const wxString& file = files.user.empty() ? files.system : files.user;
    if (file.empty())
        return {wxT("--ignore-config")};
    return {wxT("--config-location"), file};
}

const wxChar DownloadedFilesListName[] = wxT("downloaded files");

std::vector<wxString> DownloadedFilesOptions(const platform::DownloaderDialect& dialect, const wxString& listFile)
{
    if (!dialect.printsFilesWritten)
        return {};
    // The file's name is an output template too: its '%' are doubled to stay literal.
    wxString escaped = listFile;
    escaped.Replace(wxT("%"), wxT("%%"));
    return {wxT("--print-to-file"), wxT("after_move:filepath"), escaped};
}

std::vector<wxString> FilesListedIn(const std::string& printed, const wxString& folder)
{
    std::vector<wxString> names;
    const wxString prefix = folder + platform::PathSeparator;
    // The downloader writes names without line breaks: it takes them out of titles.
    for (const wxString& line : wxSplit(wxString::FromUTF8(printed.data(), printed.size()), wxT('\n'), wxT('\0'))) {
        wxString name;
        if (line.StartsWith(prefix, &name) && !name.empty() && FirstSeparator(name) == wxString::npos)
            names.push_back(name);
    }
    return names;
}
