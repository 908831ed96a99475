#include "platform/DownloaderDialect.h"

#include "platform/Platform.h"

namespace platform {

DownloaderDialect DialectOf(const wxString& name)
{
    DownloaderDialect dialect;
    const wxString inFolder = name + PathSeparator;
    if (name == wxT("yt-dlp")) {
        dialect.cutsTitlesInBytes = true;
        dialect.printsFilesWritten = true;
        dialect.readsSeveralSettingsFiles = true;
        dialect.userSettingsNames = {name + wxT(".conf"), inFolder + wxT("config"), inFolder + wxT("config.txt")};
        dialect.systemSettingsNames = dialect.userSettingsNames;
        return dialect;
    }
    dialect.userSettingsNames = {inFolder + wxT("config"), name + wxT(".conf")};
    dialect.systemSettingsNames = {name + wxT(".conf")};
    return dialect;
}

}  // namespace platform
