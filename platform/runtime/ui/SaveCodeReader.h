#pragma once
// Reading a save code's text from a file: a file dropped on the game, or one named on the
// command line. Nothing longer than a little past the longest code is read.
#include <cstdio>
#include <optional>
#include <string>

namespace spinville::runtime {

// The text of `in` (named `name` in the error); nullopt with `error` set when it cannot be read
// or is far longer than any save code. `in` stays open.
std::optional<std::string> readSaveCodeText(std::FILE* in, const std::string& name,
                                            std::string& error);

// The text of the file at `path`, as readSaveCodeText reads it; also nullopt with `error` set
// when it cannot be opened.
std::optional<std::string> readSaveCodeAt(const std::string& path, std::string& error);

}  // namespace spinville::runtime
