/*
 * Reads source files as plain text and picks facts out of them with regular expressions, not a C++
 * parser. A caller lists files with sourcesIn, passes each through codeOf, then hands the result
 * to includesOf or stringsOf. That order matters: the two searches cannot tell a comment from
 * code, so an include or a quoted word inside a comment would be reported if the blanking were
 * left out. Nothing but the compiled patterns is kept between calls.
 */
#include "SourceFiles.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace spinville::architecture {

namespace fs = std::filesystem;

std::vector<fs::path> sourcesIn(const std::string& folder,
                                const std::set<std::string>& extensions) {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(SPINVILLE_SOURCE_DIR) / folder))
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting lets a caller report its findings in the
    // same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string codeOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // One pass that knows where strings and comments begin, so that a "//" in a string stays.
    enum class In { Code, String, Char, LineComment, BlockComment } at = In::Code;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i], next = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (at) {
            case In::Code:
                if (c == '"') at = In::String;
                if (c == '\'') at = In::Char;
                if (c == '/' && next == '/') at = In::LineComment;
                if (c == '/' && next == '*') at = In::BlockComment;
                if (at == In::LineComment || at == In::BlockComment) s[i] = ' ';
                break;
            case In::String:
            case In::Char:
                // A backslash takes the next character with it, so the escaped quote in "a\"b"
                // does not end the string.
                if (c == '\\')
                    ++i;
                else if (c == (at == In::String ? '"' : '\''))
                    at = In::Code;
                break;
            case In::LineComment:
                // The line break itself is kept, so the result has as many lines as the file.
                if (c == '\n')
                    at = In::Code;
                else
                    s[i] = ' ';
                break;
            case In::BlockComment:
                if (c == '*' && next == '/') {
                    s[i] = s[i + 1] = ' ';
                    ++i;
                    at = In::Code;
                } else if (c != '\n') {
                    s[i] = ' ';
                }
                break;
        }
    }
    return s;
}

std::vector<std::string> includesOf(const std::string& code) {
    static const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(code.begin(), code.end(), include), end; it != end; ++it)
        found.push_back((*it)[1]);
    return found;
}

std::vector<std::string> stringsOf(const std::string& code) {
    static const std::regex include(R"re(#\s*include\s*"[^"]*")re");
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    // Include lines are cut out first, otherwise the header of #include "a/b.h" would be found as
    // the string a/b.h.
    const std::string rest = std::regex_replace(code, include, "");
    std::vector<std::string> found;
    for (std::sregex_iterator it(rest.begin(), rest.end(), literal), end; it != end; ++it)
        found.push_back((*it)[1]);
    return found;
}

}  // namespace spinville::architecture
