// The program's icons, built in as PNG files, read into what X11's _NET_WM_ICON property holds.
// The toolkit's way (its PNG handler, a bitmap and a GDK pixbuf for each size, and GDK's own copy of
// one size as an X pixmap) costs about 0.7 MiB and 1.5 ms at every start; the few lines of zlib here
// cost neither.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace platform::posix {

// The width and height a PNG file declares, or nothing when it is not one.
std::optional<std::pair<std::size_t, std::size_t>> PngSize(const unsigned char* png, std::size_t size);

// Appends the picture in `png` as _NET_WM_ICON holds it: its width, its height, then each pixel,
// row by row, as 0xAARRGGBB (alpha not premultiplied), one to an unsigned long, as Xlib hands over
// 32-bit items. Reads only what cmake/EmbedIcons.cmake lets into the program: 8 bits each of red,
// green, blue and alpha, not interlaced. Returns false, and leaves `property` as it was, for any
// other or a damaged file.
bool AppendIconPixels(const unsigned char* png, std::size_t size, std::vector<unsigned long>& property);

}  // namespace platform::posix
