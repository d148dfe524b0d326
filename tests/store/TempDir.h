/*
 * Gives a test a directory that lives as long as one object, with helpers that read or replace a
 * whole file given its path.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace spinville::testing {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "spinville-XXXXXX").string();
        // mkdtemp fills in the six X's inside the buffer it is given and returns that buffer, so
        // the name is copied before `pattern` goes away.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        // Files a test made unreadable must still go.
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
            ::chmod(entry.path().c_str(), 0700);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the directory at its own end while the original still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace spinville::testing
