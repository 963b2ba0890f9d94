// icongen: a picture kept as text becomes an icon of any size its pictures
// divide, in the panel's shades; a malformed picture is refused by line.
#include "palette.h"
#include "png_file.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 2-pixel and a 4-pixel picture; the 4-pixel one is all shade 3.
const char PICTURES[] = "; two pictures\n"
                        "size 2\n"
                        ".#\n"
                        ":+\n"
                        "\n"
                        "size 4\n"
                        "####\n####\n####\n####\n";

RunResult run_icongen(const std::string& dir, const std::vector<std::string>& args)
{
    return run_in_folder(ICONGEN_PATH, dir, args);
}

bool is_shade(const PngPicture& picture, uint32_t x, uint32_t y, int shade)
{
    const uint8_t* p = &picture.rgb[(y * picture.width + x) * 3];
    const ShadeColour& colour = LCD_PALETTE[shade];
    return p[0] == colour.red && p[1] == colour.green && p[2] == colour.blue;
}

TEST(Icongen, ALargerIconRepeatsEachPixelOfTheLargestPictureThatDividesIt)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/icon.txt", std::vector<uint8_t>(PICTURES, PICTURES + sizeof PICTURES - 1));
    RunResult six = run_icongen(dir, {"icon.txt", "6", "six.png"});
    ASSERT_EQ(six.status, 0) << six.err;
    PngPicture picture = read_png_file(dir + "/six.png");
    ASSERT_EQ(picture.width, 6u);
    ASSERT_EQ(picture.height, 6u);
    EXPECT_TRUE(is_shade(picture, 2, 2, 0));
    EXPECT_TRUE(is_shade(picture, 3, 0, 3));
    EXPECT_TRUE(is_shade(picture, 5, 5, 2));

    RunResult eight = run_icongen(dir, {"icon.txt", "8", "eight.png"});
    ASSERT_EQ(eight.status, 0) << eight.err;
    picture = read_png_file(dir + "/eight.png");
    ASSERT_EQ(picture.width, 8u);
    EXPECT_TRUE(is_shade(picture, 0, 7, 3)) << "the 4-pixel picture, not the 2-pixel one";
}

TEST(Icongen, AMaskableIconHasThePictureAtHalfItsSizeInTheMiddleOnTheLightestShade)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/icon.txt", std::vector<uint8_t>(PICTURES, PICTURES + sizeof PICTURES - 1));
    RunResult run = run_icongen(dir, {"icon.txt", "8", "mask.png", "--maskable"});
    ASSERT_EQ(run.status, 0) << run.err;
    PngPicture picture = read_png_file(dir + "/mask.png");
    ASSERT_EQ(picture.width, 8u);
    const struct {
        uint32_t x, y;
        int shade;
    } pixels[] = {{0, 0, 0}, {1, 6, 0}, {2, 2, 3}, {5, 5, 3}, {6, 6, 0}, {7, 3, 0}};
    for (const auto& pixel : pixels)
        EXPECT_TRUE(is_shade(picture, pixel.x, pixel.y, pixel.shade)) << pixel.x << "," << pixel.y;

    // A see-through pixel of the picture is the ground too: the 2-pixel picture at 4.
    run = run_icongen(dir, {"icon.txt", "4", "small.png", "--maskable"});
    ASSERT_EQ(run.status, 0) << run.err;
    picture = read_png_file(dir + "/small.png");
    EXPECT_TRUE(is_shade(picture, 2, 1, 3));
    EXPECT_TRUE(is_shade(picture, 1, 2, 0));
    EXPECT_TRUE(is_shade(picture, 2, 2, 2));
}

TEST(Icongen, TheCArrayHoldsTheSamePixelsWithSeeThroughOnesClear)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/icon.txt", std::vector<uint8_t>(PICTURES, PICTURES + sizeof PICTURES - 1));
    RunResult run = run_icongen(dir, {"icon.txt", "2", "icon.h", "--c", "POKURO_ICON"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> bytes = read_file_bytes(dir + "/icon.h");
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("const int32_t POKURO_ICON_SIZE = 2;"), std::string::npos) << text;
    EXPECT_NE(text.find("POKURO_ICON_PIXELS[16] = {\n"
                        "    0xC5, 0xCF, 0xA8, 0xFF, 0x1C, 0x20, 0x1A, 0xFF,"
                        " 0x00, 0x00, 0x00, 0x00, 0x4F, 0x57, 0x45, 0xFF,\n};"),
              std::string::npos)
        << text;
}

TEST(Icongen, RefusesAMalformedPictureNamingItsLine)
{
    const struct {
        const char* text;
        const char* size;
        const char* said;
    } cases[] = {
        {"size 2\n.x\n..\n", "2", "icon.txt:2:"},
        {"size 2\n...\n..\n", "2", "icon.txt:2:"},
        {"..\n..\n", "2", "icon.txt:1:"},
        {"size 2\n..\n", "2", "icon.txt:2:"},
        {"size 2\n..\n..\n..\n", "2", "icon.txt:4:"},
        {"size 2\n..\n..\n", "3", "no picture whose size divides 3"},
    };
    for (const auto& c : cases) {
        std::string dir = make_temp_dir();
        write_file_bytes(dir + "/icon.txt", std::vector<uint8_t>(c.text, c.text + strlen(c.text)));
        RunResult run = run_icongen(dir, {"icon.txt", c.size, "out.png"});
        EXPECT_EQ(run.status, 1) << c.text;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_FALSE(file_exists(dir + "/out.png")) << c.text;
    }
}

}  // namespace
