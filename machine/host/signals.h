// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) switch the
// machine off as closing the window does: screen dump, status 0. A handler
// only notes the signal; the machine acts on it where it looks at the
// keyboard or waits, never inside a save. SIGPIPE is ignored: a write to a
// pipe whose reader has gone fails there and is said as any failed write.
#pragma once

// Installs the handlers (at start, once the key script is read).
void signals_install();

// Hold the ending signals off while the machine readies the game's folder,
// before the handlers are in; one that came meanwhile is let in as noted, so
// the machine switches off at the program's first look at the keyboard, as
// for one that comes later (a signal the program was started with ignored
// stays ignored).
void signals_hold_off();
void signals_let_in();
