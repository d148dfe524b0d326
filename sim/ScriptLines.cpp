#include "sim/ScriptLines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/QuitSignals.h"

namespace spinville {

bool StreamLines::next(std::string& line) {
    return !quitSignal() && static_cast<bool>(std::getline(in_, line));
}

bool DescriptorLines::next(std::string& line) {
    for (;;) {
        if (quitSignal()) return false;
        size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line.assign(pending_, 0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        if (ended_ || !readMore()) break;
    }
    // The last line may have no newline.
    if (quitSignal() || pending_.empty()) return false;
    line = std::move(pending_);
    pending_.clear();
    return true;
}

bool DescriptorLines::readMore() {
    pollfd waits[2] = {{fd_, POLLIN, 0}, {quitSignalDescriptor(), POLLIN, 0}};
    // Without a signal descriptor poll skips the negative one and waits for input alone.
    if (::poll(waits, 2, -1) < 0) {
        if (errno == EINTR) return true;  // the caller looks at the signal again
        ended_ = true;
        return false;
    }
    if (waits[1].revents != 0) return false;
    char buffer[1 << 14];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    return true;
}

}  // namespace spinville
