// The additive feedback generator behind the GNU C library's rand(): 31
// words of state seeded by a Lehmer sequence, x[i] = x[i-31] + x[i-3], the
// first 310 outputs thrown away, each output the sum shifted right by one.
#include "glibc_rand.h"

const int32_t STATE_WORDS = 31;
const int32_t FRONT_LAG = 3;  // the front pointer starts this far ahead
const int32_t DISCARDED = 10 * STATE_WORDS;

static uint32_t state[STATE_WORDS];
static int32_t front = FRONT_LAG;
static int32_t rear = 0;
static bool seeded = false;

static uint32_t next_word()
{
    state[front] += state[rear];
    uint32_t result = state[front] >> 1;
    front = (front + 1) % STATE_WORDS;
    rear = (rear + 1) % STATE_WORDS;
    return result;
}

void glibc_srand(uint32_t seed)
{
    // The seed is taken as the signed 32-bit word the state holds.
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    state[0] = static_cast<uint32_t>(word);
    for (int32_t i = 1; i < STATE_WORDS; ++i) {
        // 16807 * word mod (2^31 - 1), without overflowing 32 bits.
        int32_t hi = word / 127773;
        int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        state[i] = static_cast<uint32_t>(word);
    }
    front = FRONT_LAG;
    rear = 0;
    for (int32_t i = 0; i < DISCARDED; ++i)
        next_word();
    seeded = true;
}

int32_t glibc_rand()
{
    if (!seeded)
        glibc_srand(1);  // as if seeded with 1, like the C library
    return static_cast<int32_t>(next_word() & 0x7FFFFFFF);
}
