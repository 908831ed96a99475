// The program's icon as PNG files built into the program (cmake/EmbedIcons.cmake writes the data),
// smallest size first.
#pragma once

#include <cstddef>

struct EmbeddedPng {
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedPng EmbeddedApplicationIcons[];
extern const std::size_t EmbeddedApplicationIconCount;
