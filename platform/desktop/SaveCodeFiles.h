#pragma once
// Save codes as files on the desktop: reading a code from a file or standard input, writing
// one to a file or standard output, and the files the game keeps in the save folder.
#include <optional>
#include <string>

namespace spinville::desktop {

// The text of `path`, or of standard input for "-"; nullopt with `error` set when it cannot be
// read (also when it is far longer than any save code).
std::optional<std::string> readSaveCodeFile(const std::string& path, std::string& error);

// Writes `code` and a line break to `path`, or to standard output for "-".
bool writeSaveCodeFile(const std::string& path, const std::string& code, std::string& error);

// Writes `code` to a new file STEM-DATE.txt (-2, -3 ... when taken) in `directory`, never
// replacing a file; its path, or nullopt with `error` set.
std::optional<std::string> writeNewSaveCodeFile(const std::string& directory,
                                                const std::string& stem, const std::string& code,
                                                std::string& error);

// The copy of a save taken before an import replaces it: before-import-DATE.txt.
inline constexpr const char* kBeforeImportStem = "before-import";
// A code exported in the game: spinville-save-DATE.txt.
inline constexpr const char* kExportStem = "spinville-save";

}  // namespace spinville::desktop
