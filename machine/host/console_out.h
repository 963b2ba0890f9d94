// The programs write Shift-JIS; a terminal that reads UTF-8 is given UTF-8.
#pragma once

// When standard output is a terminal whose locale is UTF-8, standard output
// from here on converts the programs' Shift-JIS to UTF-8; to a file or a pipe
// (or another locale) the bytes go out unchanged.
void console_out_start();
