// Standard output to a UTF-8 terminal: the programs' Shift-JIS (code page
// 932) bytes converted on the way with iconv, through a stdio stream of our
// own put in stdout's place. Bytes for a file or a pipe are never touched.
#include "console_out.h"

#include "fd_write.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

const size_t HELD_MAX = 2;  // a Shift-JIS character is at most two bytes

struct Converter {
    iconv_t iconv_state;
    char held[HELD_MAX];  // the first byte of a character cut by a write
    size_t held_bytes;
};

static Converter converter;

// Standard output takes every byte, past short writes and signals.
static bool write_out(const char* bytes, size_t size)
{
    return write_all(STDOUT_FILENO, bytes, size);
}

// Converts what it can of in; a byte that is no character goes out as it is,
// and the lead byte of a character cut at the end is kept for the next write.
static bool convert(char* in, size_t size, bool last)
{
    char out[1024];
    while (size > 0) {
        char* to = out;
        size_t room = sizeof out;
        size_t done = iconv(converter.iconv_state, &in, &size, &to, &room);
        int why = errno;
        if (!write_out(out, static_cast<size_t>(to - out)))
            return false;
        if (done != static_cast<size_t>(-1) || why == E2BIG)
            continue;
        if (why == EINVAL && !last) {
            std::memcpy(converter.held, in, size);
            converter.held_bytes = size;
            return true;
        }
        if (!write_out(in, 1))
            return false;
        ++in;
        --size;
    }
    return true;
}

// Takes every byte it is given, in pieces of a buffer's worth.
static ssize_t cookie_write(void*, const char* bytes, size_t size)
{
    const size_t PIECE = 4096;
    char joined[HELD_MAX + PIECE];
    for (size_t at = 0; at < size; at += PIECE) {
        size_t taken = size - at < PIECE ? size - at : PIECE;
        std::memcpy(joined, converter.held, converter.held_bytes);
        std::memcpy(joined + converter.held_bytes, bytes + at, taken);
        size_t total = converter.held_bytes + taken;
        converter.held_bytes = 0;
        if (!convert(joined, total, false))
            return -1;
    }
    return static_cast<ssize_t>(size);
}

static int cookie_close(void*)
{
    bool flushed = converter.held_bytes == 0 || write_out(converter.held, converter.held_bytes);
    converter.held_bytes = 0;
    iconv_close(converter.iconv_state);
    return flushed ? 0 : -1;
}

static bool terminal_reads_utf8()
{
    if (!isatty(STDOUT_FILENO) || !std::setlocale(LC_CTYPE, ""))
        return false;
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");  // the programs themselves keep the C locale
    return utf8;
}

void console_out_start()
{
    if (!terminal_reads_utf8())
        return;
    converter.iconv_state = iconv_open("UTF-8", "CP932");
    if (converter.iconv_state == reinterpret_cast<iconv_t>(-1))
        return;
    cookie_io_functions_t functions = {nullptr, cookie_write, nullptr, cookie_close};
    FILE* converted = fopencookie(nullptr, "w", functions);
    if (!converted) {
        iconv_close(converter.iconv_state);
        return;
    }
    setvbuf(converted, nullptr, _IOLBF, BUFSIZ);  // a terminal's own buffering
    stdout = converted;
}
