#include "support/LibpngIcon.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <fstream>
#include <iterator>

std::vector<unsigned long> IconPropertyFromPng(const std::vector<unsigned char>& png)
{
    wxMemoryInputStream stream(png.data(), png.size());
    const wxImage image(stream, wxBITMAP_TYPE_PNG);
    if (!image.IsOk() || !image.HasAlpha())
        return {};
    std::vector<unsigned long> property{static_cast<unsigned long>(image.GetWidth()),
                                        static_cast<unsigned long>(image.GetHeight())};
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            property.push_back(static_cast<unsigned long>(image.GetAlpha(x, y)) << 24
                               | static_cast<unsigned long>(image.GetRed(x, y)) << 16
                               | static_cast<unsigned long>(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y));
    return property;
}

std::vector<unsigned long> IconPropertyFromPngFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return IconPropertyFromPng(
        std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}
