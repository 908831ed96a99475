#include "support/ZipArchive.h"

#include <cstdint>

namespace {

std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffU;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// Little-endian, as every number in the format is.
void Append(std::string& to, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to.push_back(static_cast<char>((value >> (8 * i)) & 0xffU));
}

}  // namespace

std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string archive, directory;
    for (const auto& [name, content] : files) {
        const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
        const std::uint32_t crc = Crc32(content);
        const auto size = static_cast<std::uint32_t>(content.size());
        const auto nameSize = static_cast<std::uint32_t>(name.size());
        // The local header: version 1.0, no flags, stored, no time, then the sizes and the name.
        Append(archive, 0x04034b50U, 4);
        Append(archive, 10, 2);
        Append(archive, 0, 2);
        Append(archive, 0, 2);
        Append(archive, 0, 4);
        Append(archive, crc, 4);
        Append(archive, size, 4);
        Append(archive, size, 4);
        Append(archive, nameSize, 2);
        Append(archive, 0, 2);
        archive += name + content;
        // Its entry in the central directory.
        Append(directory, 0x02014b50U, 4);
        Append(directory, 10, 2);
        Append(directory, 10, 2);
        Append(directory, 0, 2);
        Append(directory, 0, 2);
        Append(directory, 0, 4);
        Append(directory, crc, 4);
        Append(directory, size, 4);
        Append(directory, size, 4);
        Append(directory, nameSize, 2);
        Append(directory, 0, 2);
        Append(directory, 0, 2);
        Append(directory, 0, 2);
        Append(directory, 0, 2);
        Append(directory, 0, 4);
        Append(directory, offset, 4);
        directory += name;
    }
    const auto count = static_cast<std::uint32_t>(files.size());
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Append(archive, 0x06054b50U, 4);
    Append(archive, 0, 2);
    Append(archive, 0, 2);
    Append(archive, count, 2);
    Append(archive, count, 2);
    Append(archive, static_cast<std::uint32_t>(directory.size()), 4);
    Append(archive, directoryOffset, 4);
    Append(archive, 0, 2);
    return archive;
}
