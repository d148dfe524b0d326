#pragma once
// Where the runner takes the lines of its script from: a stream (a test's text), or a
// descriptor (standard input, the script file) read while the runner also waits for the
// signals that end it, so that one arriving between two lines ends the run at once rather
// than when the next line comes.
#include <istream>
#include <string>

namespace spinville {

class ScriptLines {
  public:
    virtual ~ScriptLines() = default;
    // The next line without its newline; false at the end of the script, on a read error, or
    // once an ending signal has arrived.
    virtual bool next(std::string& line) = 0;
};

class StreamLines final : public ScriptLines {
  public:
    explicit StreamLines(std::istream& in) : in_(in) {}
    bool next(std::string& line) override;

  private:
    std::istream& in_;
};

class DescriptorLines final : public ScriptLines {
  public:
    // `fd` stays open and is not made non-blocking (it may be the terminal's).
    explicit DescriptorLines(int fd) : fd_(fd) {}
    bool next(std::string& line) override;

  private:
    // Waits for input or an ending signal; false when the signal came, or the input ended.
    bool readMore();

    int fd_;
    std::string pending_;
    bool ended_ = false;
};

}  // namespace spinville
