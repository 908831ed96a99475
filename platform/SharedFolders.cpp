#include "platform/SharedFolders.h"

namespace platform {

bool MayDownloadInto(const FolderChangers& changers) { return !changers.othersMayChange || changers.linksProtected; }

}  // namespace platform
