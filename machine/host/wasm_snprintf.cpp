// The wasm programs' snprintf: every one of them formats only integers and
// text, so it is the C library's integer-only formatter, which leaves the
// floating-point formatting (some kilobytes) out of the modules.
#include <cstdarg>
#include <cstddef>

extern "C" int vsniprintf(char* out, size_t size, const char* format, va_list args);

extern "C" int snprintf(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = vsniprintf(out, size, format, args);
    va_end(args);
    return length;
}
