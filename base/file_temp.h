// The temporary file a save writes before it takes the file's name. It lies
// beside the file as ".NAME.save-XXXXXX" and is flock'ed for as long as its
// save runs, so a later save can tell a temporary that a killed save left
// (no one holds it) from one that is being written, and remove the first.
#pragma once
#include <climits>
#include <cstdint>
#include <sys/types.h>

struct TempFile {
    int fd;
    int16_t named;        // 0 while it is an unnamed (O_TMPFILE) file
    char name[PATH_MAX];  // its name once it has one
};

// Opens a locked temporary in folder for the file last: unnamed when
// unnamed is 1 and the file system allows it, else under a fresh name that
// nothing had (no link is ever followed). 0 with errno set on failure.
int16_t temp_open(const char* folder, const char* last, int16_t unnamed, TempFile& temp);

// Gives an unnamed temporary a fresh name beside the file, so that a rename
// can put it in place; a named one keeps its name. 0 with errno set.
int16_t temp_link(const char* folder, const char* last, TempFile& temp);

// Removes the temporaries of last in folder that no running save holds.
void temp_clean(const char* folder, const char* last);

// Waits until no save of last in folder but the one of mine is running:
// each other temporary is put in place or its save ends. A wait spends
// pauses of the budget; once it is spent, the temporaries still there are
// removed, so that a stopped or stalled save finds its own gone and cannot
// put bytes made from an older file in place. Dead ones go at once.
void temp_wait_others(const char* folder, const char* last, const TempFile& mine, int32_t& budget);

// One pause of a wait's budget.
const long TEMP_PAUSE_NS = 10000000;  // 10 ms

// The permissions a plainly created file would get (0666 less the umask),
// which a temporary, made private, is given before it takes a new file's name.
mode_t plain_file_mode();
