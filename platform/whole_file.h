#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes `data` to `path` whole or not at all: into a temporary file beside
// it, which then takes the name. False, with one line in `error`, when it
// cannot; `path` is then as it was.
bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error);

// Whether WriteWholeFile could write `path` now: its temporary file is
// made and removed again. False, with one line in `error`, when not.
bool CanWriteWholeFile(const std::string& path, std::string& error);

// The whole of a file, or false with one line in `error`.
bool ReadWholeFile(const std::string& path, std::string& data, std::string& error);

// The whole of the file at `path` in `bytes`, refusing one larger than
// `limit` bytes (`limitText` says how much in the line, "1 GiB"). "" when
// read, else one line: "no file name given", "cannot open '<path>': ...",
// "cannot read '<path>': ...", "cannot load '<path>': the file is larger
// than <limitText>" or "cannot load '<path>': out of memory"; `tooLarge`,
// when given, says whether it was the limit. It reads straight into
// `bytes` (replacing what it held), with no block of its own on the stack
// (the web's is small).
std::string ReadFileWhole(const char* path, std::size_t limit, const char* limitText,
                          std::vector<unsigned char>& bytes, bool* tooLarge = nullptr);
