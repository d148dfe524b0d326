/*
 * Reads a save code's raw text from a stream or a file, with a cap on how much is taken in; the
 * path version opens the file, hands it to the stream version and closes it.
 */
#include "platform/runtime/SaveCodeReader.h"

#include <cerrno>
#include <cstring>

#include "savecode/SaveCode.h"

namespace spinville::runtime {

std::optional<std::string> readSaveCodeText(std::FILE* in, const std::string& name,
                                            std::string& error) {
    std::string text;
    char buffer[1 << 14];
    size_t n = 0;
    // The size is tested before each read, so a text of exactly the limit is read once more to
    // learn whether anything follows; an endless stream stops within one buffer past it.
    while (text.size() <= kSaveCodeMaxLength && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, n);
    if (std::ferror(in)) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (text.size() > kSaveCodeMaxLength) {
        error = name + " is far too long to hold a save code";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readSaveCodeAt(const std::string& path, std::string& error) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> text = readSaveCodeText(in, path, error);
    std::fclose(in);
    return text;
}

}  // namespace spinville::runtime
