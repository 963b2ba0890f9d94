// dump2png: each shown pixel of a dump becomes its shade's colour, scaled.
#include "palette.h"
#include "png_file.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A dump whose pixel (x, y) has shade (x / 4 + y) % 4, with hidden bytes set.
std::vector<uint8_t> striped_dump()
{
    std::vector<uint8_t> dump(65536, 0xFF);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 160; ++x)
            dump[y * 256 + x] = static_cast<uint8_t>(((x + y) % 4) * 0x55);
    return dump;
}

bool shows(const PngPicture& picture, int scale, const ShadeColour* palette)
{
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) {
            const ShadeColour& colour = palette[(x / scale / 4 + y / scale) % 4];
            const uint8_t* p = &picture.rgb[(y * picture.width + x) * 3];
            if (p[0] != colour.red || p[1] != colour.green || p[2] != colour.blue)
                return false;
        }
    return true;
}

TEST(Dump2Png, EachPixelInItsShadeAtEveryScale)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/screen.bin", striped_dump());
    const struct {
        std::vector<std::string> args;
        const char* png;
        int scale;
        const ShadeColour* palette;
    } cases[] = {
        {{"screen.bin", "one.png"}, "one.png", 1, LCD_PALETTE},
        {{"screen.bin", "three.png", "--scale", "3"}, "three.png", 3, LCD_PALETTE},
        {{"--grey", "screen.bin", "grey.png"}, "grey.png", 1, GREY_PALETTE},
    };
    for (const auto& c : cases) {
        RunRequest request;
        request.program = DUMP2PNG_PATH;
        request.args = c.args;
        request.dir = dir;
        RunResult run = run_program(request);
        ASSERT_EQ(run.status, 0) << run.err;
        PngPicture picture = read_png_file(dir + "/" + c.png);
        EXPECT_EQ(picture.width, 640u * c.scale);
        EXPECT_EQ(picture.height, 240u * c.scale);
        EXPECT_TRUE(shows(picture, c.scale, c.palette)) << c.png;
    }
}

TEST(Dump2Png, RefusesWhatIsNoDump)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/short.bin", std::vector<uint8_t>(100, 0));
    const std::vector<std::vector<std::string>> cases = {{"short.bin", "out.png"},
                                                         {"missing.bin", "out.png"},
                                                         {"only-one-name"},
                                                         {"short.bin", "out.png", "--scale", "0"}};
    for (const auto& args : cases) {
        RunRequest request;
        request.program = DUMP2PNG_PATH;
        request.args = args;
        request.dir = dir;
        RunResult run = run_program(request);
        EXPECT_NE(run.status, 0) << args[0];
        EXPECT_FALSE(run.err.empty()) << args[0];
        EXPECT_FALSE(file_exists(dir + "/out.png")) << args[0];
    }
}

}  // namespace
