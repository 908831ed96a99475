// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Creates a folder inside (and its parents) and returns its path.
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string path_;
};

// Moves this process into a folder for the length of a test.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path saved_;
};

std::string ReadWholeFile(const std::string& path);
// The file's records, each ended by `separator` (the last one may lack it); none when it is missing.
std::vector<std::string> ReadRecords(const std::string& path, char separator);
void WriteWholeFile(const std::string& path, const std::string& content, bool executable = false);
bool FileExists(const std::string& path);
// Every regular file below `folder`, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::string& folder);
