// Every MG_ setting, once, in the order the documents list them:
// SETTING(name, value, meaning, unset, takes) -- its name, the value it takes
// as the documents write it, what it does, what holds when it is not set, and
// what it accepts (a refusal says "not" and this). Read where SETTING is
// defined: the programs keep the names and what each accepts
// (setting_table.cpp), the documents' test all of it (setting_docs.cpp), so
// the words only the documents show are in no program.
// clang-format off
SETTING(MG_DISPLAY, "none", "headless, even where a display exists (`sdl`: the window)",
    "the window; headless with `MG_KEYS`", "a display this build has")
SETTING(MG_KEYS, "FILE", "keys come from this key script (headless unless `MG_DISPLAY` says otherwise)",
    "the keyboard", "a key script (a file up to 1 GiB, a pipe or a device up to 16 MiB)")
SETTING(MG_SCREEN, "FILE",
    "screen memory filled at start from a 65,536-byte dump or a 640 x 240 PNG (grey levels to the "
    "nearest shade)",
    "a blank screen", "a 65,536-byte dump or a 640 x 240 PNG")
SETTING(MG_SCREEN_DUMP, "FILE",
    "the 65,536 bytes of screen memory written there whenever the program ends (a dump that cannot be "
    "written: one line, status 2)",
    "no dump", "a file that no other setting and none of the game's own files names")
SETTING(MG_RECORD, "FILE", "the keys played written there as a key script, as they are played",
    "no recording", "a file that no other setting and none of the game's own files names")
SETTING(MG_TIME, "N", "the clock reads N seconds, so a deal or a piece sequence repeats",
    "the real clock", "a number of seconds (0 to 4294967295)")
SETTING(MG_VORMA, "0",
    "pair mode off: E0h keys (the cursor keys) come as one console byte, as without the resident "
    "keyboard program; `1`: as two",
    "1", "0 or 1")
SETTING(MG_SPEED, "N", "keyboard peeks per second (`0`: unpaced)",
    "6000 in a window, as on the handheld; headless runs unpaced",
    "a number of peeks per second (0 to 100000000)")
SETTING(MG_DATA, "DIR", "the folder the game runs in; `.` the folder it was started in",
    "an installed game's own folder under `~/.local/share`; any other program where it was started",
    "a folder that is or can be made")
SETTING(MG_SCALE, "N", "the window's whole scale (less to fit the desktop)", "2",
    "a whole scale from 1 to 16")
SETTING(MG_PALETTE, "grey", "plain greys in the window (`lcd`: the panel's grey-green)", "lcd",
    "lcd or grey")
SETTING(MG_REPEAT, "D,R",
    "the window's key repeat: D ms before the first repeat, then R a second (`0`: none)", "170,30",
    "0 or DELAY_MS,RATE_HZ (1 to 5000 ms, 1 to 100 a second)")
SETTING(MG_RESUME, "1",
    "keep the game in progress in the game's folder and offer it at the next start, with a key script "
    "too (`0`: not)",
    "a player's window keeps it; a key script neither makes nor takes it", "0 or 1")
// clang-format on
