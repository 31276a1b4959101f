#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes the file at `path` whole or not at all, so a failed save never
// costs what was there before:
//
//   1. `path` is resolved: a symbolic link is followed to the file it names.
//      Something there that is not a regular file (a directory, a device, a
//      pipe, a socket) is refused and left alone.
//   2. `write` gets a stream on a new temporary file in that file's folder
//      and returns "" when it has written everything, else why not.
//   3. The stream is flushed to the disk and closed, and the temporary file
//      is renamed over the target in one step, taking the old file's
//      permissions.
//
// Any failure removes the temporary file and nothing else. Returns "" on
// success, else the reason, ready to follow "cannot write '<path>': ".
// Replacing makes a new file: a hard link to the old one keeps the old one.
std::string WriteFileWhole(const char* path, const std::function<std::string(std::FILE*)>& write);
