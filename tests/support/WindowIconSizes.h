// The sizes, in pixels, that every window of the program carries its icon in.
#pragma once

#include <utility>
#include <vector>

inline const std::vector<std::pair<int, int>> WindowIconSizes = {{16, 16}, {24, 24}, {32, 32},
                                                                 {48, 48}, {64, 64}, {128, 128}};
