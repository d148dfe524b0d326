#pragma once
// A file's bytes read whole, and written whole in place of what it held.
#include <fstream>
#include <iterator>
#include <string>

namespace spinville::testing {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace spinville::testing
