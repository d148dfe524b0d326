/*
 * Turns a quit signal into a number to poll and an unread byte in a pipe to wait on; the pipe
 * opens before the handlers are installed, so the first signal finds it.
 */
#include "platform/core/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace spinville {

namespace {
volatile sig_atomic_t received = 0;
int pipeEnds[2] = {-1, -1};

void remember(int sig) {
    received = sig;
    if (pipeEnds[1] < 0) return;
    // The interrupted code may be about to read errno, which write can change.
    int saved = errno;
    char byte = 1;
    (void)!::write(pipeEnds[1], &byte, 1);  // a full pipe is readable already
    errno = saved;
}
}  // namespace

void watchQuitSignals() {
#ifndef __EMSCRIPTEN__
    // Non-blocking, so the handler cannot hang on a full pipe.
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
        pipeEnds[0] = pipeEnds[1] = -1;
#endif
    struct sigaction action {};
    action.sa_handler = remember;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read waiting for input returns
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::sigaction(sig, &action, nullptr);
}

int quitSignal() {
    return received;
}

int quitSignalDescriptor() {
    return pipeEnds[0];
}

}  // namespace spinville
