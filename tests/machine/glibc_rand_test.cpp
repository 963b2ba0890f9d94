// Our generator against the native C library's rand(), seed by seed.
#include <cstdlib>

#include <gtest/gtest.h>

#include "glibc_rand.h"

TEST(GlibcRand, DealsWhatTheNativeLibraryDeals)
{
    // 0 and 1 seed alike; the others are game clocks and the far ends.
    const uint32_t SEEDS[] = {0,      1,           2,           4711,        1005,
                              0xFFFF, 1766400000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    for (uint32_t seed : SEEDS) {
        std::srand(seed);
        glibc_srand(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(glibc_rand(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}
