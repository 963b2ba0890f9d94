// rand() and srand() of the C library, replaced by ours where the C library
// has another generator (the wasm builds).
#include "glibc_rand.h"

extern "C" int rand(void)
{
    return glibc_rand();
}

extern "C" void srand(unsigned seed)
{
    glibc_srand(seed);
}
