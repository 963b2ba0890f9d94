// The screen dumps a key script asks for. A script may come from anyone, so
// its dumps write only files this run makes: a new name, or the file an
// earlier dump of this run made there; never a file that was there before,
// never through a link, never into a device or a pipe, and never a file the
// run uses for another purpose.
#pragma once
#include <cstdint>
#include <string>

// Whether the dump line naming path may stand, checked at start: 0 and why
// when something is there already or the run uses that file otherwise.
int16_t script_dump_allowed(const std::string& path, std::string& why);

// Writes screen memory whole as path: a temporary beside it takes the name
// only if nothing has it, or if it is still this run's own dump. 0 and why
// otherwise, nothing written there.
int16_t script_dump_write(const char* path, std::string& why);
