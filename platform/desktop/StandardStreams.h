#pragma once
// Standard input, output and error that the program was started without (`spinville >&-`)
// are opened on /dev/null first thing, so that no file the game opens later (the save, its
// lock) takes their numbers and receives what is printed.
namespace spinville::desktop {

void openMissingStandardStreams();

// Whether descriptor 0, 1 or 2 was closed at the start (and is /dev/null now).
bool standardStreamWasClosed(int fd);

}  // namespace spinville::desktop
