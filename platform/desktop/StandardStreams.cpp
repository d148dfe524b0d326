/*
 * Puts /dev/null on missing standard descriptors and remembers which they were for later queries;
 * it must run before other files are opened, or they could take those numbers.
 */
#include "platform/desktop/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace spinville::desktop {

namespace {
bool wasClosed[3] = {false, false, false};
}

void openMissingStandardStreams() {
    for (int fd = 0; fd < 3; ++fd) {
        // Only EBADF means that the descriptor is closed.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number: this one.
        int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        wasClosed[fd] = opened == fd;
        if (opened > fd) ::close(opened);
    }
}

bool standardStreamWasClosed(int fd) {
    return fd >= 0 && fd < 3 && wasClosed[fd];
}

}  // namespace spinville::desktop
