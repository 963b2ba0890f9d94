/*
 * Folds each byte into sum in order, so split input sums alike.
 */
#include "checksum.h"

uint64_t checksum_add(uint64_t sum, const void* bytes, size_t count)
{
    const uint8_t* at = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        sum = (sum ^ at[i]) * 1099511628211ull;
    return sum;
}
