#include "zunbo_run.h"

#include "fixture_text.h"
#include "screen_check.h"

const size_t SCREEN_BYTES = 65536;

static std::vector<uint8_t> expected(SCREEN_BYTES);

RunResult run_zunbo(const std::string& folder, const std::vector<std::string>& args,
                    const std::string& keys, uint32_t clock,
                    const std::vector<std::pair<std::string, std::string>>& env)
{
    RunRequest request;
    request.program = program_under_test(ZUNBO_PATH);
    request.args = args;
    request.keys = keys;
    request.env = env;
    request.env.push_back({"MG_TIME", std::to_string(clock)});
    request.dir = folder.empty() ? make_temp_dir() : folder;
    return run_program(request);
}

void expect_title_screen()
{
    expected.assign(SCREEN_BYTES, 0);
    paint_title(expected.data());
}

void expect_empty_well()
{
    fill_region(expected.data(), 64, 20, 164, 220, 0);
}

// A cell is a dark square of 9 x 9 pixels around its filling, 10 pixels on from the last.
void expect_cell(int16_t column, int16_t row, int16_t inner)
{
    int16_t x = static_cast<int16_t>(64 + 10 * column), y = static_cast<int16_t>(20 + 10 * row);
    fill_region(expected.data(), x, y, static_cast<int16_t>(x + 8), static_cast<int16_t>(y + 8), 3);
    fill_region(expected.data(), static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
                static_cast<int16_t>(x + 7), static_cast<int16_t>(y + 7), inner);
}

void expect_piece(int16_t kind, int16_t x, int16_t y, int16_t inner)
{
    for (const auto& cell : piece_cells(kind))
        expect_cell(static_cast<int16_t>(x + cell.first), static_cast<int16_t>(y + cell.second),
                    inner < 0 ? piece_shade(kind) : inner);
}

void expect_preview(int16_t kind)
{
    paint_preview(expected.data(), kind);
}

void expect_counters(int16_t lines, int16_t score, int16_t record)
{
    paint_number(expected.data(), 384, 128, lines);
    paint_number(expected.data(), 384, 144, score);
    paint_number(expected.data(), 384, 160, record);
}

void expect_label(int16_t x, int16_t y, const char* name)
{
    paint_label(expected.data(), x, y, name);
}

int32_t differences(const std::vector<uint8_t>& dump, int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    if (dump.size() != SCREEN_BYTES)
        return -1;
    return count_differences(dump.data(), expected.data(), x0, y0, x1, y1);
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
