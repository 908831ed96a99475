#include "ui/NewerDownloaderAdvice.h"

#include "ui/MessageText.h"

#include <wx/intl.h>

namespace {

// Paths compared with '/' whatever the system writes.
wxString Slashed(wxString path)
{
    path.Replace(wxT("\\"), wxT("/"));
    return path;
}

bool IsUnder(const wxString& path, const wxString& folder)
{
    return !folder.empty() && Slashed(path).Lower().StartsWith(Slashed(folder).Lower() + wxT("/"));
}

// Releases whose backports carry a yt-dlp of the last few months (Debian's registry, January 2027:
// trixie-backports 2026.12.12; bookworm-backports stopped at 2025.04.30, itself too old).
bool BackportsAreCurrent(const wxString& release) { return release == wxT("trixie"); }

}  // namespace

std::optional<wxString> NewerDownloaderAdvice(const platform::DownloaderInstall& install)
{
    const wxString program = Slashed(install.program);
    // pipx keeps each program in a virtual environment of its own, "<pipx home>/venvs/<name>".
    if (program.Contains(wxT("/pipx/venvs/")))
        // TRANSLATORS: Keep the command as it is.
        return _("This yt-dlp was installed with pipx: run \"pipx upgrade yt-dlp\" in a terminal, then click "
                 "Download again.");
    if (IsUnder(program, install.wingetFolder))
        // TRANSLATORS: Keep the command as it is.
        return _("This yt-dlp was installed with winget: run \"winget upgrade yt-dlp.yt-dlp\" in a terminal, then "
                 "click Download again.");
    if (!install.systemPackage.empty() && BackportsAreCurrent(install.systemRelease))
        // TRANSLATORS: %1$s is the system's release, such as trixie. Backports are Debian's newer
        // packages for a stable release; keep the command as it is.
        return wxString::Format(_("This yt-dlp is the system's package, which stays at the release's version. "
                                  "For a newer one, add %1$s-backports to the system's package sources, run "
                                  "\"sudo apt install -t %1$s-backports yt-dlp\" in a terminal, then click Download "
                                  "again."),
                                install.systemRelease);
    if (!install.systemPackage.empty())
        // TRANSLATORS: Keep the commands and ~/.local/bin as they are.
        return _("This yt-dlp is the system's package, which stays at the release's version. For the newest, run "
                 "\"sudo apt install pipx\" and then \"pipx install yt-dlp\" in a terminal; once you have logged in "
                 "again, Brindlewood finds it in ~/.local/bin.");
    if (!install.standalone && install.inUsersPythonPackages && IsUnder(program, install.home + wxT("/.local/bin")))
        // TRANSLATORS: Keep the command as it is. (Debian's Python takes no pip installs, for the user
        // alone either, without --break-system-packages: a pip install for the user needed it too.)
        return _("This yt-dlp was installed with pip for you alone: run \"python3 -m pip install --user --upgrade "
                 "--break-system-packages yt-dlp\" in a terminal, then click Download again.");
    if (install.standalone && install.folderWritable)
        // TRANSLATORS: %s is the path of the yt-dlp program; "-U" is its option to update itself.
        return wxString::Format(_("This yt-dlp is a program in one file, which updates itself: run \"%s -U\" in a "
                                  "terminal, then click Download again."),
                                Isolated(install.program));
    if (install.standalone)
        // TRANSLATORS: %1$s is the path of the yt-dlp program; keep the address as it is.
        return wxString::Format(_("This yt-dlp, %1$s, is a program in one file in a folder you may not change: ask "
                                  "an administrator to run \"%1$s -U\", or download the newest yt-dlp from "
                                  "https://github.com/yt-dlp/yt-dlp/releases."),
                                Isolated(install.program));
    return std::nullopt;
}
