// What the X property of a window's icon (_NET_WM_ICON) should hold for a PNG file, as libpng reads
// it through the toolkit: its width, its height and its pixels (0xAARRGGBB) row by row. Empty when
// the file cannot be read or has no alpha.
#pragma once

#include <string>
#include <vector>

std::vector<unsigned long> IconPropertyFromPng(const std::vector<unsigned char>& png);
std::vector<unsigned long> IconPropertyFromPngFile(const std::string& path);
