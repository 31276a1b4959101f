#pragma once

#include <string>

// Writes `data` to `path` whole or not at all: into a temporary file beside
// it, which then takes the name. False, with one line in `error`, when it
// cannot; `path` is then as it was.
bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error);

// Whether WriteWholeFile could write `path` now: its temporary file is
// made and removed again. False, with one line in `error`, when not.
bool CanWriteWholeFile(const std::string& path, std::string& error);

// The whole of a file, or false with one line in `error`.
bool ReadWholeFile(const std::string& path, std::string& data, std::string& error);
