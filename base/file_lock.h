// Saves of one file by several programs at once take turns: while a program
// holds the lock it may read the file and write the new one, and no other
// program's save comes between. The lock is on the folder the file (after
// its links) lies in, which a save never replaces and which exists whether
// or not the file does, so taking it creates nothing.
#pragma once

// A handle for unlock_file_folder; -1 when the folder cannot be locked (an
// unreadable folder, or a lock held for seconds by something else), and the
// save then goes on without the lock.
int lock_file_folder(const char* name);
void unlock_file_folder(int lock);
