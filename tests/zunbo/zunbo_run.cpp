#include "zunbo_run.h"

#include <cstdlib>
#include <vector>

#include "machine.h"
#include "screen.h"
#include "screen_check.h"
#include "testing.h"
#include "text.h"

const char TEXT_QUIT[] = "\x82\x70" ":" "\x8f\x49" "    " "\x97\xb9";
const char TEXT_RESTART[] = "\x82\x72" ":" "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7";
const char TEXT_CONTINUE[] = "\x91\xbc" ":" "\x91\xb1" "    " "\x8d\x73";
const char TEXT_GAME_OVER[] = "\x82\x66" "ame " "\x82\x6e" "ver";
const char TEXT_NEW_GAME[] = "\x82\x72" ":" "\x8e\x6e\x82\xdf\x82\xa9\x82\xe7";

// The shapes as the game's table gives them, to draw what is expected.
static const int16_t SHAPES[7][4][2] = {
    {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{1, 0}, {1, 1}, {2, 0}, {2, 1}},
    {{0, 1}, {1, 0}, {1, 1}, {2, 1}}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
    {{1, 1}, {2, 0}, {2, 1}, {3, 0}}, {{0, 1}, {1, 1}, {2, 0}, {2, 1}},
    {{1, 0}, {1, 1}, {2, 1}, {3, 1}},
};

std::vector<int16_t> piece_sequence(uint32_t seed, int16_t count)
{
    std::srand(seed);
    std::vector<int16_t> kinds;
    for (int16_t i = 0; i < count; ++i)
        kinds.push_back(static_cast<int16_t>(std::rand() % 32768 % 7));
    return kinds;
}

uint32_t find_seed(int16_t count, const std::function<bool(const std::vector<int16_t>&)>& wanted)
{
    for (uint32_t seed = 1; seed < 50000000; ++seed)
        if (wanted(piece_sequence(seed, count)))
            return seed;
    return 0;
}

RunResult run_zunbo(const std::string& keys, uint32_t seed, const std::string& folder,
                    const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& env)
{
    RunRequest request;
    request.program = program_under_test(ZUNBO_PATH);
    request.args = args;
    request.keys = keys;
    request.env = env;
    request.env.push_back({"MG_TIME", std::to_string(seed)});
    request.dir = folder.empty() ? make_temp_dir() : folder;
    return run_program(request);
}

int16_t kind_shade(int16_t kind)
{
    return kind % 3 + 1;
}

void expect_title_screen()
{
    machine_test_reset();
    font_init(8, 16);
    clear_screen(1);
    draw_text(320, 48, "Brikkle for Mobile Gear", 3, -1);
    draw_text(320, 128, "  \x82\x6b" "ine:", 3, -1);
    draw_text(320, 144, " \x82\x72" "core:", 3, -1);
    draw_text(320, 160, "HiScore:", 3, -1);
    draw_text(174, 20, "\x82\x6d" "ext", 3, -1);
}

void expect_empty_well()
{
    fill_rect(64, 20, 164, 220, 0);
}

void expect_cell(int16_t column, int16_t row, int16_t inner)
{
    int16_t x = 64 + 10 * column, y = 20 + 10 * row;
    fill_rect(x, y, x + 8, y + 8, 3);
    fill_rect(x + 1, y + 1, x + 7, y + 7, inner);
}

void expect_piece(int16_t kind, int16_t x, int16_t y, int16_t inner)
{
    for (const auto& cell : SHAPES[kind])
        expect_cell(x + cell[0], y + cell[1], inner);
}

void expect_preview(int16_t kind)
{
    fill_rect(174, 36, 234, 86, 0);
    for (const auto& cell : SHAPES[kind]) {
        int16_t x = 184 + 10 * cell[0], y = 46 + 10 * cell[1];
        fill_rect(x, y, x + 8, y + 8, 3);
        fill_rect(x + 1, y + 1, x + 7, y + 7, kind_shade(kind));
    }
}

void expect_counters(int16_t lines, int16_t score, int16_t record)
{
    draw_number(384, 128, 5, static_cast<uint32_t>(static_cast<int32_t>(lines)));
    draw_number(384, 144, 5, static_cast<uint32_t>(static_cast<int32_t>(score)));
    draw_number(384, 160, 5, static_cast<uint32_t>(static_cast<int32_t>(record)));
}

void expect_text(int16_t x, int16_t y, const char* text)
{
    draw_text(x, y, text, 3, 0);
}

int32_t differences(const std::vector<uint8_t>& dump, int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    if (dump.size() != static_cast<size_t>(MACHINE_SCREEN_BYTES))
        return -1;
    return count_differences(dump.data(), machine_screen(), x0, y0, x1, y1);
}

int32_t screen_differences(const std::vector<uint8_t>& dump)
{
    int32_t above = differences(dump, 0, 0, 639, 63);
    int32_t beside = differences(dump, 0, 64, 319, 79);
    int32_t below = differences(dump, 0, 80, 639, 239);
    if (above < 0)
        return -1;
    return above + beside + below;
}

int16_t previewed_kind(const std::vector<uint8_t>& dump)
{
    for (int16_t kind = 0; kind < 7; ++kind) {
        expect_preview(kind);
        if (differences(dump, 174, 36, 234, 86) == 0)
            return kind;
    }
    return -1;
}
