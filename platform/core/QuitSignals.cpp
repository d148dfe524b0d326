#include "platform/core/QuitSignals.h"

#include <signal.h>

#include <initializer_list>

namespace spinville {

namespace {
volatile sig_atomic_t received = 0;

void remember(int sig) {
    received = sig;
}
}  // namespace

void watchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = remember;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read waiting for input returns
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::sigaction(sig, &action, nullptr);
}

int quitSignal() {
    return received;
}

}  // namespace spinville
