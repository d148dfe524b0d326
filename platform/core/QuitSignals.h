#pragma once
// The signals that end a program from a terminal or a session (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM) become a request that the main loop sees, so that the game runs its pause handlers
// and syncs the save before it exits. A blocking read that a signal interrupts returns early.
namespace spinville {

void watchQuitSignals();

// The signal received since watchQuitSignals(), or 0.
int quitSignal();

}  // namespace spinville
