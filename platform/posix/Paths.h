// Paths as the system takes them: bytes, made absolute from the working folder by its own name.
#pragma once

#include <wx/string.h>

#include <string>

namespace platform::native {

std::string ToBytes(const wxString& text);

// $HOME, or the user's entry in the password database; empty when neither names a folder.
std::string HomeFolderBytes();

// The working folder's name need not be valid text, so a relative path is joined to it byte for byte.
// Returns 0, or why the working folder cannot be named (it may have been removed).
int AbsolutePath(const wxString& path, std::string& absolute);

// The path through which this program, and the programs it starts, reach what the descriptor holds
// open ("/proc/<pid>/fd/<n>"): always text, whatever the name of what it holds. <pid> is this
// program as the system's process folder knows it, which in a PID namespace that kept the /proc of
// the one above is not the number getpid() gives.
wxString DescriptorPath(int fd);

// Makes this program's descriptors reachable through DescriptorPath by the programs it starts:
// returns 0, or a DescriptorsUnreachableBecause. A process the kernel made non-dumpable (its program
// file may be executed but not read) lets no other process follow its descriptors; it is made
// dumpable again unless it runs with privileges the user does not have, which that would hand over.
int MakeDescriptorsReachable();

// The absolute path with links resolved as far as folders exist, and "." and ".." folded in the rest.
std::string ResolvedPath(const std::string& absolute);

// 0 when the path names an existing folder, otherwise why not (ENOENT, ENOTDIR, ...).
int FolderError(const std::string& path);

// Like `mkdir -p`: returns 0, or the error that kept a folder of the path from being made.
int MakeFolders(const std::string& path);

}  // namespace platform::native
