#pragma once
// A file the game replaces whole (the settings, an exported save code). The new contents go to a
// temporary beside the file, created exclusively (a file or a link already under that name is
// skipped, never followed or truncated), synced, then renamed over the file in one step: until
// then the old file stays exactly as it was, and a failure leaves it so. Something that is not
// a regular file in the file's place (a link, a folder, a device) is left alone and refused.
#include <sys/types.h>
#include <string>
#include <string_view>

namespace spinville::runtime {

// Puts `bytes` at `path` as above; false with the reason ("No space left on device") when the
// file was left as it was.
bool replaceFile(const std::string& path, std::string_view bytes, mode_t mode, std::string* error);

}  // namespace spinville::runtime
