#pragma once

// Small file helpers for tests: a private temporary directory and reading
// files that a child process writes.

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// A fresh directory glowfield-<kind>-XXXXXX under $TMPDIR (or /tmp), removed
// with its contents by the destructor; the kind says whose leftovers one is.
// Throws std::runtime_error if it cannot be made.
class TempDir {
public:
    explicit TempDir(const std::string& kind = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const;

private:
    std::string path_;
};

// The whole file; empty if it does not exist.
std::string ReadFile(const std::string& path);

// Writes `text` to the file, replacing it; throws std::runtime_error on failure.
void WriteFile(const std::string& path, const std::string& text);

// The names in a folder, "." and ".." left out; none if it cannot be read.
std::set<std::string> Names(const std::string& folder);

// The file split at '\n'; a last line without '\n' is included.
std::vector<std::string> ReadLines(const std::string& path);

// Polls until the file contains `text`; false if the bound runs out first.
bool WaitForFileContaining(const std::string& path, const std::string& text,
                           std::chrono::milliseconds timeout);

} // namespace testsupport
