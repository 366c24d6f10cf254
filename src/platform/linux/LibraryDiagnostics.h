#pragma once
// The sound libraries (ALSA, OpenAL Soft) print their own diagnostics on stderr, which is the
// player's terminal: a screen reader would read every one of them before the game's own clear line.

namespace gv {

// Keeps those diagnostics off the terminal, unless GORVANE_DEBUG=1 asks for them. A log level the
// player set for OpenAL Soft (ALSOFT_LOGLEVEL) is kept. Call it first, before any sound starts.
void QuietLibraryDiagnostics();

}  // namespace gv
