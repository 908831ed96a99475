#include "ui/NoteTexts.h"

#include "ui/FailureTexts.h"
#include "ui/MessageText.h"

#include <wx/intl.h>

std::optional<wxString> RenamedSettingsFilesText(const std::vector<RenamedSettingsFile>& files, const wxString& folder)
{
    if (files.empty())
        return std::nullopt;
    wxString text;
    for (const RenamedSettingsFile& file : files) {
        if (!text.empty())
            text += wxT("\n");
        if (file.errorCode == 0)
            // TRANSLATORS: %1$s is a file's name, %2$s the folder it was downloaded into, %3$s its
            // new name.
            text += wxString::Format(_("The downloaded file \"%1$s\" in \"%2$s\" was renamed to \"%3$s\": yt-dlp "
                                       "reads a file of that name as its settings, and would run the commands in it."),
                                     Isolated(file.from), Isolated(folder), Isolated(file.to));
        else
            // TRANSLATORS: %1$s is a file's name, %2$s the folder it was downloaded into, %3$d the
            // system's error number and %4$s its text ("Permission denied").
            text += wxString::Format(_("The downloaded file \"%1$s\" in \"%2$s\" could not be renamed (error %3$d: "
                                       "%4$s). yt-dlp reads a file of that name as its settings, and would run the "
                                       "commands in it: please rename or remove it."),
                                     Isolated(file.from), Isolated(folder), file.errorCode,
                                     Isolated(SystemErrorText(file.errorCode)));
    }
    return text;
}

wxString UnmergedFormatsText(const wxString& folder)
{
    // TRANSLATORS: %s is the download folder. ffmpeg is the name of a program.
    return wxString::Format(_("The video and its sound were downloaded into \"%s\" as two separate files: ffmpeg, "
                              "which joins them, is not installed."),
                            Isolated(folder));
}

wxString AlreadyDownloadedText(const wxString& folder)
{
    // TRANSLATORS: %s is the download folder.
    return wxString::Format(_("The file was in \"%s\" already, so it was not downloaded again."), Isolated(folder));
}

wxString FullWorkingFolderText(const wxString& folder, const wxString& fullFolder)
{
    // TRANSLATORS: %1$s is the download folder, %2$s a folder such as /run/user/1000 where
    // Brindlewood keeps its own working files.
    return wxString::Format(_("The download into \"%1$s\" has finished, but Brindlewood could not write down which "
                              "files it downloaded: the folder \"%2$s\" is full. Please make room there."),
                            Isolated(folder), Isolated(fullFolder));
}
