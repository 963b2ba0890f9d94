// The wasm builds have no terminal of their own to convert for (the page
// shows no standard output; Node's tests read the bytes as they are).
#include "console_out.h"

void console_out_start()
{
}
