#pragma once
// Reading the tree's own sources for the checks of its shape: the files of a folder, their
// code without comments, the headers they include and the strings they spell.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace spinville::architecture {

// The files under the source tree's `folder` (recursively) with one of `extensions`, sorted.
std::vector<std::filesystem::path> sourcesIn(const std::string& folder,
                                             const std::set<std::string>& extensions);
// The file's text with its comments blanked out; strings and character literals stay.
std::string codeOf(const std::filesystem::path& file);
// The "quoted" headers that code includes, as written.
std::vector<std::string> includesOf(const std::string& code);
// The contents of the code's string literals, escapes as written (includes left out).
std::vector<std::string> stringsOf(const std::string& code);

}  // namespace spinville::architecture
