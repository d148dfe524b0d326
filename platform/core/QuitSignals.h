#pragma once
// The signals that end a program from a terminal or a session (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM) become a request that the main loop sees, so that the game runs its pause handlers
// and syncs the save before it exits. A blocking read that a signal interrupts returns early.
namespace spinville {

void watchQuitSignals();

// The signal received since watchQuitSignals(), or 0.
int quitSignal();

// A descriptor that turns readable once a signal has been received and stays so (-1 where there
// is none), to wait for it together with input: a signal that comes just before such a wait
// starts still ends it at once.
int quitSignalDescriptor();

}  // namespace spinville
