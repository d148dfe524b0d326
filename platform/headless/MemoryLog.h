/*
 * Keeps plain and warning lines together in arrival order, each copied so that the caller's view
 * need not outlive the call.
 */
#pragma once
// A log that keeps its lines until they are taken.
#include <string>
#include <vector>

#include "platform/services/Log.h"

namespace spinville {

class MemoryLog final : public Log {
  public:
    enum class Level { Plain, Warning };
    struct Line {
        Level level;
        std::string text;
    };
    void plain(std::string_view line) override {
        lines_.push_back({Level::Plain, std::string(line)});
    }
    void warning(std::string_view line) override {
        lines_.push_back({Level::Warning, std::string(line)});
    }
    std::vector<Line> take() {
        // Swapping with an empty vector hands the lines over uncopied and leaves the log empty.
        std::vector<Line> out;
        out.swap(lines_);
        return out;
    }
    const std::vector<Line>& lines() const { return lines_; }

  private:
    std::vector<Line> lines_;
};

}  // namespace spinville
