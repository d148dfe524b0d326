#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it when
// it leaves scope (files a test made unreadable too). Used by tests, the soak bot and the
// benchmarks for on-disk stores; its path is empty when no directory could be made.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace spinville::testing {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix = "spinville") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        if (path_.empty()) return;
        std::error_code ignored;
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
            ::chmod(entry.path().c_str(), 0700);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace spinville::testing
