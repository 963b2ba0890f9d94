// Four-shade pictures through PNG: what is written reads back the same, and
// any colour goes to the nearest shade by its grey level.
#include "png_file.h"
#include "shade_png.h"

#include <gtest/gtest.h>

namespace {

struct Rgba {
    uint8_t red, green, blue, alpha;
};

// A PNG of the given pixels, written by libpng itself.
std::vector<uint8_t> rgba_png(uint32_t width, uint32_t height, const std::vector<Rgba>& pixels)
{
    return png_of_pixels(width, height, true, pixels.data());
}

Rgba opaque(const ShadeColour& colour)
{
    return {colour.red, colour.green, colour.blue, 255};
}

ShadePicture every_shade(uint32_t width, uint32_t height)
{
    ShadePicture picture = {width, height, {}};
    for (uint32_t i = 0; i < width * height; ++i)
        picture.shades.push_back(uint8_t((i * 7 + i / width) % 4));
    return picture;
}

}  // namespace

TEST(ShadePng, WrittenPicturesReadBackInEitherPalette)
{
    ShadePicture picture = every_shade(13, 5);
    for (const ShadeColour* palette : {LCD_PALETTE, GREY_PALETTE}) {
        std::vector<uint8_t> file;
        ASSERT_EQ(shade_png_encode(picture, palette, file), 1);
        ShadePicture back;
        std::string why;
        ASSERT_EQ(shade_png_decode(file, 1000, nullptr, back, why), 1) << why;
        EXPECT_EQ(back.width, 13u);
        EXPECT_EQ(back.height, 5u);
        EXPECT_EQ(back.shades, picture.shades);
    }
}

struct ColourCase {
    Rgba colour;
    const ShadeColour* palette;
    uint8_t shade;
};

TEST(ShadePng, EachPixelGoesToTheNearestShadeByGreyLevel)
{
    const ColourCase cases[] = {
        {{0xC0, 0xC8, 0xA0, 255}, LCD_PALETTE, 0},  // near the panel colour
        {{0xFF, 0xFF, 0xFF, 255}, LCD_PALETTE, 0},
        {{0x90, 0x90, 0x90, 255}, GREY_PALETTE, 1},  // grey 144: 170 is nearer than 85
        {{0x60, 0x50, 0x40, 255}, GREY_PALETTE, 2},
        {{0x30, 0x00, 0x00, 255}, GREY_PALETTE, 3},  // dark red is dark
        {{0x00, 0x00, 0x00, 0}, LCD_PALETTE, 0},     // transparent: the blank panel
        {{0x00, 0x00, 0x00, 200}, LCD_PALETTE, 3},
    };
    for (const ColourCase& c : cases) {
        ShadePicture picture;
        std::string why;
        ASSERT_EQ(shade_png_decode(rgba_png(1, 1, {c.colour}), 1, c.palette, picture, why), 1);
        EXPECT_EQ(picture.shades[0], c.shade)
            << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
    }
}

TEST(ShadePng, WithNoPaletteGivenThePaletteThatFitsThePictureIsUsed)
{
    // The panel's lightest colour is darker than the grey between white and
    // light grey: read as greys it would be shade 1.
    std::vector<Rgba> lcd, grey;
    for (int s = 0; s < 4; ++s) {
        lcd.push_back(opaque(LCD_PALETTE[s]));
        grey.push_back(opaque(GREY_PALETTE[s]));
    }
    const std::vector<uint8_t> all_shades = {0, 1, 2, 3};
    ShadePicture picture;
    std::string why;
    ASSERT_EQ(shade_png_decode(rgba_png(4, 1, lcd), 4, GREY_PALETTE, picture, why), 1);
    EXPECT_EQ(picture.shades[0], 1);
    ASSERT_EQ(shade_png_decode(rgba_png(4, 1, lcd), 4, nullptr, picture, why), 1);
    EXPECT_EQ(picture.shades, all_shades);
    ASSERT_EQ(shade_png_decode(rgba_png(4, 1, grey), 4, nullptr, picture, why), 1);
    EXPECT_EQ(picture.shades, all_shades);
}

TEST(ShadePng, RefusesWhatIsNoUsablePngInWords)
{
    std::vector<uint8_t> good;
    ASSERT_EQ(shade_png_encode(every_shade(20, 10), LCD_PALETTE, good), 1);
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size()) / 2);
    const std::string text = "not a picture at all";
    const struct {
        std::vector<uint8_t> file;
        uint64_t max_pixels;
        const char* why;
    } cases[] = {
        {std::vector<uint8_t>(text.begin(), text.end()), 1000, "not a PNG picture"},
        {{}, 1000, "not a PNG picture"},
        {cut, 1000, "a damaged PNG picture"},
        {good, 199, "a picture of 20 x 10 pixels, more than 199 pixels"},
    };
    for (const auto& c : cases) {
        ShadePicture picture;
        std::string why;
        EXPECT_EQ(shade_png_decode(c.file, c.max_pixels, nullptr, picture, why), 0) << c.why;
        EXPECT_EQ(why.find(c.why), 0u) << why;
    }
}

struct DataCase {
    uint8_t bit_depth;
    uint8_t colour_type;
    bool interlaced;
};

// The rows inflate to exactly what the header's size and format need: one
// byte more is refused, however the picture is laid out.
TEST(ShadePng, ImageDataPastTheLastRowIsRefused)
{
    const DataCase cases[] = {
        {1, 0, false}, {2, 0, true},  {4, 3, false}, {8, 3, true},   {8, 0, false}, {16, 0, true},
        {8, 2, false}, {16, 2, true}, {8, 4, true},  {16, 6, false}, {8, 6, true},
    };
    for (const DataCase& c : cases)
        for (uint32_t width : {1u, 5u, 13u}) {
            std::string name = std::to_string(c.bit_depth) + "-bit type " +
                               std::to_string(c.colour_type) + (c.interlaced ? " interlaced" : "") +
                               ", width " + std::to_string(width);
            ShadePicture picture;
            std::string why;
            std::vector<uint8_t> exact =
                png_with_extra_data(width, 7, c.bit_depth, c.colour_type, c.interlaced, 0);
            EXPECT_EQ(shade_png_decode(exact, 1000, nullptr, picture, why), 1) << name << ": " << why;
            EXPECT_EQ(picture.width * picture.height, width * 7) << name;
            std::vector<uint8_t> more =
                png_with_extra_data(width, 7, c.bit_depth, c.colour_type, c.interlaced, 1);
            EXPECT_EQ(shade_png_decode(more, 1000, nullptr, picture, why), 0) << name;
            EXPECT_EQ(why, "a damaged PNG picture (more image data than its " + std::to_string(width) +
                               " x 7 pixels need)")
                << name;
        }
}

// Four gigabytes of data after the rows of a whole screen, in 4 MB of file:
// refused without inflating them (libpng alone takes seconds over it).
TEST(ShadePng, AScreenWithGigabytesAfterItsRowsIsRefusedInWords)
{
    std::vector<uint8_t> file = png_with_extra_data(640, 240, 8, 0, false, uint64_t(4) << 30);
    EXPECT_LT(file.size(), size_t(8) << 20);
    ShadePicture picture;
    std::string why;
    EXPECT_EQ(shade_png_decode(file, 640 * 240, nullptr, picture, why), 0);
    EXPECT_EQ(why, "a damaged PNG picture (more image data than its 640 x 240 pixels need)");
}
