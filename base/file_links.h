// Following symbolic links to the file a save really goes to, so that a
// linked file stays a link and its target gets the new bytes.
#pragma once
#include <cstddef>
#include <cstdint>

// Puts in out the name reached by following every link from name: a file
// that is no link, or a name where nothing is (a link that points nowhere
// yet). 1 on success; 0 with errno set (a name too long, a loop of links;
// EACCES for a link in a sticky folder anyone may write to that neither the
// follower nor the folder's owner owns, which is never followed).
int16_t resolve_file_links(const char* name, char* out, size_t size);

// The folder part of name ("." when it has none) and the last part, each
// into a buffer of size bytes. 0 when either would not fit.
int16_t split_file_name(const char* name, char* folder, char* last, size_t size);
