// A zip archive of stored (uncompressed) files, such as a yt-dlp plugin package is shipped in.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The bytes of an archive holding these files, each a path inside the archive and its content.
std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& files);
