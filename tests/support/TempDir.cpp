/*
 * Gives tests a scratch folder of their own and small helpers to read, write and list files.
 * TempDir ties its folder to its own lifetime, and WorkingFolder does the same with the current
 * folder of the whole process, so one declared after the TempDir it enters is undone first, before
 * that folder is removed. ReadRecords() splits what ReadWholeFile() returns, and a missing file
 * gives both of them empty content, not an error.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Paths are UTF-8 on every system; on Windows a narrow path would otherwise mean the ANSI code page.
TempDir::TempDir()
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("brindlewood-test-" + std::to_string(random()));
        std::error_code error;
        // A plain false means the name is taken: another random one is tried, so an existing
        // folder is never adopted.
        if (fs::create_directory(candidate, error)) {
            fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
            path_ = candidate.u8string();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // A test may have taken away write permission, without which the entries could not be removed.
    // Errors are ignored because a destructor must not throw.
    fs::permissions(fs::u8path(path_), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(fs::u8path(path_), ignored);
}

std::string TempDir::MakeFolder(const std::string& relative) const
{
    const fs::path folder = fs::u8path(path_) / fs::u8path(relative);
    fs::create_directories(folder);
    return folder.u8string();
}

WorkingFolder::WorkingFolder(const std::string& folder) : saved_(fs::current_path())
{
    fs::current_path(fs::u8path(folder));
}

WorkingFolder::~WorkingFolder() { fs::current_path(saved_); }

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> ReadRecords(const std::string& path, char separator)
{
    std::vector<std::string> records;
    std::string record;
    std::istringstream in(ReadWholeFile(path));
    while (std::getline(in, record, separator))
        records.push_back(record);
    return records;
}

void WriteWholeFile(const std::string& path, const std::string& content, bool executable)
{
    {
        // The inner block closes the file before its mode changes, so that a script can be run at
        // once.
        std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
        out << content;
    }
    if (executable)
        fs::permissions(fs::u8path(path), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

bool FileExists(const std::string& path) { return fs::exists(fs::u8path(path)); }

std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::u8path(folder)))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), fs::u8path(folder)).u8string());
    std::sort(files.begin(), files.end());
    return files;
}
