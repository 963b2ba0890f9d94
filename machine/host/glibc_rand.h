// The C library generator of the native builds, rand() and srand(), as our
// own code: a build whose C library has another rand() links this in its
// place, so that one seed deals the same game in every build.
#pragma once
#include <cstdint>

void glibc_srand(uint32_t seed);
int32_t glibc_rand();
