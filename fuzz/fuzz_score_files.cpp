// Any bytes as either game's score file: read without a fault, and a missing
// field keeps the record it had.
#include "fuzz_input.h"
#include "../pokuro/score_file.h"
#include "../zunbo/score_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzz_input_file(data, size);
    int16_t best_score = 111;
    int16_t best_rest = 222;
    read_score_file(path, best_score, best_rest);
    if ((size < 2 && best_score != 111) || (size < 4 && best_rest != 222))
        std::abort();
    int16_t record = read_score_file(path);
    if (size < 2 && record != 0)
        std::abort();
    return 0;
}
