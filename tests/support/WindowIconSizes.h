// The sizes, in pixels, that every window of the program carries its icon in: CMakeLists.txt's
// window_icon_sizes, which the build hands over as BRINDLEWOOD_WINDOW_ICON_SIZES.
#pragma once

#include <utility>
#include <vector>

inline const std::vector<std::pair<int, int>> WindowIconSizes = [] {
    std::vector<std::pair<int, int>> sizes;
    for (const int side : {BRINDLEWOOD_WINDOW_ICON_SIZES})
        sizes.emplace_back(side, side);
    return sizes;
}();
