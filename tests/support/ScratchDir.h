#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it when
// it leaves scope. Used by tests, the soak bot and the benchmarks for on-disk stores.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace spinville::testing {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace spinville::testing
