// fontgen: builds the machine's font ROM from bitmap fonts in BDF form.
//
//   fontgen SINGLE.bdf JIS.bdf UNICODE.bdf OUT.cpp OUT.h [FIRST.rom REST.rom [CODE...]]
//
// SINGLE.bdf is an 8 x 16 JIS X 0201 font (encoding = the byte), JIS.bdf a
// 16 x 16 JIS X 0208 font (encoding = JIS code), UNICODE.bdf a 16 x 16 font
// encoded by Unicode code point, used for the code page 932 characters that
// JIS X 0208 lacks. OUT.cpp receives the tables, OUT.h their declarations.
// FIRST.rom and REST.rom, for the wasm builds, hold the same tables as bytes:
// FIRST.rom the single-byte glyphs below 80h (ASCII), the lead rows, a map of
// the double-byte codes whose glyph it holds (one bit a code, a row of
// ROM_MAP_ROW_BYTES a lead, low bit first), then the blank glyph and the
// glyphs of the CODEs (hexadecimal double-byte codes, the ones the games'
// screens draw) in code order; REST.rom the other single-byte glyphs, a map
// of all the double-byte codes that have a glyph, and the glyphs of those not
// in FIRST.rom in code order. A code's glyph number is the count of its
// part's codes before it, after the glyphs of the parts before.
#include <iconv.h>

#include "file_save.h"
#include "shift_jis.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int32_t CELL_HEIGHT = 16;
const int32_t GLYPH_BYTES = 32;         // a 16 x 16 glyph, two bytes a row
const int32_t SINGLE_GLYPH_BYTES = 16;  // an 8 x 16 glyph, one byte a row
const int32_t FIRST_TRAIL = 0x40;
const int32_t LAST_TRAIL = 0xFC;
const int32_t TRAILS = LAST_TRAIL - FIRST_TRAIL + 1;
const int32_t USER_AREA_FIRST = 0xF040;  // user-defined characters: no glyphs
const int32_t USER_AREA_LAST = 0xF9FC;
const int32_t ROM_MAP_ROW_BYTES = (TRAILS + 7) / 8;
const int32_t FIRST_FILE_SINGLES = 0x80;  // the single-byte glyphs of the first ROM file: ASCII

struct Glyph {
    uint8_t bytes[GLYPH_BYTES];
};

// Glyphs of one font by encoding, each placed in its cell.
struct Font {
    std::map<int32_t, Glyph> glyphs;
};

// What goes into the ROM for one code, and whether a source font gave it.
struct Entry {
    Glyph glyph;
    bool sourced;
};

struct Rom {
    Entry single[256];
    std::vector<int32_t> lead_row;  // 256 entries, -1 for no lead byte
    std::vector<Entry> doubles;     // lead row x trail, TRAILS a row
    std::set<int32_t> first_codes;  // the double-byte codes whose glyphs the first ROM file holds
};

// Where a BDF reader stands: the current glyph's header fields.
struct BdfChar {
    int32_t encoding;
    int32_t w, h, xoff, yoff;
};

struct BdfFont {
    int32_t ascent;
    bool has_ascent;
    int32_t box_w, box_h, box_xoff, box_yoff;
};

void fail(const std::string& message)
{
    std::fprintf(stderr, "fontgen: %s\n", message.c_str());
    std::exit(1);
}

bool is_rom_single(int32_t code)
{
    return (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

int32_t hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string trimmed(const std::string& line)
{
    size_t end = line.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// Sets pixel (x, y) of a glyph cell when it lies inside the cell.
void set_pixel(Glyph& glyph, int32_t cell_width, int32_t x, int32_t y)
{
    if (x < 0 || x >= cell_width || y < 0 || y >= CELL_HEIGHT)
        return;
    int32_t stride = cell_width / 8;
    glyph.bytes[y * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
}

// Puts one bitmap row of a BDF glyph into the cell, by the glyph's box and
// the font's ascent (the cell's top lies at the ascent above the baseline).
void place_row(Glyph& glyph, int32_t cell_width, const BdfFont& font, const BdfChar& ch, int32_t row,
               const std::string& hex, const std::string& where)
{
    if (int32_t(hex.size()) < (ch.w + 7) / 8 * 2)
        fail(where + ": short bitmap row");
    int32_t y = font.ascent - (ch.yoff + ch.h) + row;
    for (int32_t c = 0; c < ch.w; c++) {
        int32_t digit = hex_digit(hex[c / 4]);
        if (digit < 0)
            fail(where + ": bad bitmap row");
        if (digit & (8 >> (c % 4)))
            set_pixel(glyph, cell_width, ch.xoff + c, y);
    }
}

void read_box(std::istringstream& fields, int32_t& w, int32_t& h, int32_t& xoff, int32_t& yoff,
              const std::string& where)
{
    if (!(fields >> w >> h >> xoff >> yoff) || w < 0 || h < 0)
        fail(where + ": bad bounding box");
}

// Reads a BDF font; every glyph with a standard encoding is kept.
Font read_bdf(const std::string& path, int32_t cell_width)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path);
    Font result;
    BdfFont font{0, false, 0, 0, 0, 0};
    BdfChar ch{-1, 0, 0, 0, 0};
    std::string line;
    int32_t line_number = 0;
    while (std::getline(in, line)) {
        line_number++;
        std::string where = path + ":" + std::to_string(line_number);
        std::istringstream fields(trimmed(line));
        std::string key;
        fields >> key;
        if (key == "FONTBOUNDINGBOX") {
            read_box(fields, font.box_w, font.box_h, font.box_xoff, font.box_yoff, where);
        } else if (key == "FONT_ASCENT") {
            if (!(fields >> font.ascent))
                fail(where + ": bad FONT_ASCENT");
            font.has_ascent = true;
        } else if (key == "STARTCHAR") {
            ch = BdfChar{-1, font.box_w, font.box_h, font.box_xoff, font.box_yoff};
        } else if (key == "ENCODING") {
            if (!(fields >> ch.encoding))
                fail(where + ": bad ENCODING");
        } else if (key == "BBX") {
            read_box(fields, ch.w, ch.h, ch.xoff, ch.yoff, where);
        } else if (key == "BITMAP") {
            if (!font.has_ascent)
                font.ascent = font.box_h + font.box_yoff;
            Glyph glyph{};
            for (int32_t row = 0; row < ch.h; row++) {
                if (!std::getline(in, line))
                    fail(path + ": bitmap cut short");
                line_number++;
                place_row(glyph, cell_width, font, ch, row, trimmed(line),
                          path + ":" + std::to_string(line_number));
            }
            if (ch.encoding >= 0)
                result.glyphs.emplace(ch.encoding, glyph);
        }
    }
    if (result.glyphs.empty())
        fail(path + ": no glyphs");
    return result;
}

const Glyph* find_glyph(const Font& font, int32_t encoding)
{
    auto it = font.glyphs.find(encoding);
    return it == font.glyphs.end() ? nullptr : &it->second;
}

// Shift-JIS code to JIS X 0208 code, or 0 for a code outside its 94 rows.
int32_t shift_jis_to_jis(int32_t code)
{
    int32_t lead = code >> 8, trail = code & 0xFF;
    int32_t row = (lead >= 0xE0 ? lead - 0x40 : lead) - 0x81;
    if (!shift_jis_lead_byte(uint8_t(lead)) || row < 0 || trail < FIRST_TRAIL || trail > LAST_TRAIL ||
        trail == 0x7F)
        return 0;
    int32_t high = row * 2 + 0x21;
    int32_t low;
    if (trail >= 0x9F) {
        high += 1;
        low = trail - 0x7E;
    } else {
        low = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    }
    if (high > 0x7E)
        return 0;
    return high * 256 + low;
}

// The Unicode character of a two-byte code page 932 code, or -1 when the
// code is no character there.
int32_t cp932_to_unicode(iconv_t cd, int32_t code)
{
    char in[2] = {char(code >> 8), char(code & 0xFF)};
    uint8_t out[8];
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(out);
    size_t in_left = 2, out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == size_t(-1))
        return -1;
    if (in_left != 0 || sizeof out - out_left != 4)
        return -1;
    return int32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
}

void fill_singles(Rom& rom, const Font& single)
{
    for (int32_t code = 0; code < 256; code++) {
        const Glyph* glyph = is_rom_single(code) ? find_glyph(single, code) : nullptr;
        rom.single[code] = glyph ? Entry{*glyph, true} : Entry{Glyph{}, false};
    }
}

// A double-byte code's glyph: the JIS X 0208 font first, then the Unicode font.
Entry double_entry(int32_t code, iconv_t cd, const Font& jis, const Font& unicode)
{
    if (code >= USER_AREA_FIRST && code <= USER_AREA_LAST)
        return Entry{Glyph{}, false};
    int32_t character = cp932_to_unicode(cd, code);
    if (character < 0)
        return Entry{Glyph{}, false};
    const Glyph* glyph = nullptr;
    int32_t jis_code = shift_jis_to_jis(code);
    if (jis_code)
        glyph = find_glyph(jis, jis_code);
    if (!glyph)
        glyph = find_glyph(unicode, character);
    return glyph ? Entry{*glyph, true} : Entry{Glyph{}, false};
}

// Whether code page 932 has a character that starts with the lead byte.
bool begins_characters(iconv_t cd, int32_t lead)
{
    for (int32_t trail = FIRST_TRAIL; trail <= LAST_TRAIL; trail++)
        if (cp932_to_unicode(cd, lead * 256 + trail) >= 0)
            return true;
    return false;
}

// A row for each lead byte (the machine's rule) that begins a character;
// the others read as the blank glyph without one.
void fill_doubles(Rom& rom, const Font& jis, const Font& unicode)
{
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == iconv_t(-1))
        fail(std::string("iconv cannot convert CP932: ") + std::strerror(errno));
    rom.lead_row.assign(256, -1);
    int32_t rows = 0;
    for (int32_t lead = 0; lead < 256; lead++) {
        if (!shift_jis_lead_byte(uint8_t(lead)) || !begins_characters(cd, lead))
            continue;
        rom.lead_row[lead] = rows++;
        for (int32_t trail = FIRST_TRAIL; trail <= LAST_TRAIL; trail++)
            rom.doubles.push_back(double_entry(lead * 256 + trail, cd, jis, unicode));
    }
    iconv_close(cd);
}

std::string hex_byte(uint8_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::string hex_code(int32_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", code);
    return text;
}

std::string glyph_initializer(const Glyph& glyph, int32_t bytes)
{
    std::string text = "{";
    for (int32_t i = 0; i < bytes; i++)
        text += (i ? "," : "") + hex_byte(glyph.bytes[i]);
    return text + "}";
}

bool has_ink(const Glyph& glyph)
{
    for (uint8_t byte : glyph.bytes)
        if (byte)
            return true;
    return false;
}

// Codes that got a glyph, and those among them whose glyph has no ink.
void count_sourced(const Rom& rom, int32_t& sourced, std::vector<int32_t>& inkless)
{
    sourced = 0;
    auto note = [&](const Entry& entry, int32_t code) {
        if (!entry.sourced)
            return;
        sourced++;
        if (!has_ink(entry.glyph))
            inkless.push_back(code);
    };
    for (int32_t code = 0; code < 256; code++)
        note(rom.single[code], code);
    for (int32_t lead = 0; lead < 256; lead++) {
        if (rom.lead_row[lead] < 0)
            continue;
        for (int32_t t = 0; t < TRAILS; t++)
            note(rom.doubles[rom.lead_row[lead] * TRAILS + t], lead * 256 + FIRST_TRAIL + t);
    }
}

// The double-byte glyphs stored: one a sourced code, and the blank one.
int32_t double_glyph_count(const Rom& rom)
{
    int32_t count = 1;
    for (const Entry& entry : rom.doubles)
        count += entry.sourced;
    return count;
}

// The double-byte glyphs in the first ROM file: the blank one and the first codes'.
int32_t first_file_glyphs(const Rom& rom)
{
    return 1 + int32_t(rom.first_codes.size());
}

// The first ROM file's codes from the arguments: each a double-byte code with a glyph.
void take_first_codes(Rom& rom, char** codes, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        char* end = nullptr;
        long code = std::strtol(codes[i], &end, 16);
        int32_t row = code > 0xFF && code <= 0xFFFF ? rom.lead_row[code >> 8] : -1;
        int32_t trail = int32_t(code & 0xFF) - FIRST_TRAIL;
        if (*codes[i] == '\0' || *end != '\0' || row < 0 || trail < 0 || trail >= TRAILS ||
            !rom.doubles[row * TRAILS + trail].sourced)
            fail(std::string("first ROM file: ") + codes[i] + " is no double-byte code with a glyph");
        rom.first_codes.insert(int32_t(code));
    }
}

void write_singles(std::ostream& out, const Rom& rom)
{
    out << "const uint8_t FONT_ROM_SINGLE[256][" << SINGLE_GLYPH_BYTES << "] = {\n";
    for (int32_t code = 0; code < 256; code++)
        out << "    " << glyph_initializer(rom.single[code].glyph, SINGLE_GLYPH_BYTES) << ",  // "
            << hex_code(code) << "\n";
    out << "};\n\n";
}

void write_lead_rows(std::ostream& out, const Rom& rom)
{
    out << "const int8_t FONT_ROM_LEAD_ROW[256] = {";
    for (int32_t lead = 0; lead < 256; lead++)
        out << (lead % 16 ? " " : "\n    ") << rom.lead_row[lead] << ",";
    out << "\n};\n\n";
}

// Glyph 0 is the blank one; every code without a glyph points at it.
void write_doubles(std::ostream& out, const Rom& rom)
{
    std::vector<int32_t> index;
    out << "const uint8_t FONT_ROM_DOUBLE_GLYPHS[FONT_ROM_DOUBLE_GLYPH_COUNT][" << GLYPH_BYTES
        << "] = {\n";
    out << "    " << glyph_initializer(Glyph{}, GLYPH_BYTES) << ",  // blank\n";
    int32_t next = 1;
    for (int32_t lead = 0; lead < 256; lead++) {
        if (rom.lead_row[lead] < 0)
            continue;
        for (int32_t t = 0; t < TRAILS; t++) {
            const Entry& entry = rom.doubles[rom.lead_row[lead] * TRAILS + t];
            index.push_back(entry.sourced ? next++ : 0);
            if (entry.sourced)
                out << "    " << glyph_initializer(entry.glyph, GLYPH_BYTES) << ",  // "
                    << hex_code(lead * 256 + FIRST_TRAIL + t) << "\n";
        }
    }
    out << "};\n\n";
    out << "const uint16_t FONT_ROM_DOUBLE_INDEX[FONT_ROM_LEADS][" << TRAILS << "] = {\n";
    for (size_t row = 0; row < index.size() / TRAILS; row++) {
        out << "    {";
        for (int32_t t = 0; t < TRAILS; t++)
            out << (t % 16 ? " " : "\n        ") << index[row * TRAILS + t] << ",";
        out << "\n    },\n";
    }
    out << "};\n\n";
}

void write_counts(std::ostream& out, const Rom& rom)
{
    int32_t sourced = 0;
    std::vector<int32_t> inkless;
    count_sourced(rom, sourced, inkless);
    out << "const int32_t FONT_ROM_SOURCED_CODES = " << sourced << ";\n";
    out << "const int32_t FONT_ROM_INKLESS_COUNT = " << inkless.size() << ";\n";
    out << "const uint16_t FONT_ROM_INKLESS_CODES[] = {";
    for (int32_t code : inkless)
        out << "0x" << hex_code(code) << ", ";
    out << "0};\n";
}

void write_source(std::ostream& out, const Rom& rom, const std::string& header)
{
    out << "// Generated by fontgen from the installed bitmap fonts. Do not edit.\n";
    out << "#include \"" << header << "\"\n\n";
    write_singles(out, rom);
    write_lead_rows(out, rom);
    write_doubles(out, rom);
    write_counts(out, rom);
}

void write_header(std::ostream& out, const Rom& rom)
{
    out << "// Generated by fontgen from the installed bitmap fonts. Do not edit.\n"
           "#pragma once\n#include <cstdint>\n\n"
           "// 8 x 16 glyphs of the single-byte codes, one byte a row.\n"
           "extern const uint8_t FONT_ROM_SINGLE[256]["
        << SINGLE_GLYPH_BYTES
        << "];\n\n"
           "// Row of FONT_ROM_DOUBLE_INDEX for each lead byte, -1 for none.\n"
           "extern const int8_t FONT_ROM_LEAD_ROW[256];\n"
           "const int32_t FONT_ROM_FIRST_TRAIL = 0x"
        << hex_code(FIRST_TRAIL)
        << ";\n"
           "const int32_t FONT_ROM_LAST_TRAIL = 0x"
        << hex_code(LAST_TRAIL)
        << ";\n"
           "const int32_t FONT_ROM_LEADS = "
        << rom.doubles.size() / TRAILS
        << ";\n\n"
           "// 16 x 16 glyphs of the double-byte codes, two bytes a row; glyph 0 is blank.\n"
           "const int32_t FONT_ROM_DOUBLE_GLYPH_COUNT = "
        << double_glyph_count(rom)
        << ";\n"
           "extern const uint8_t FONT_ROM_DOUBLE_GLYPHS[FONT_ROM_DOUBLE_GLYPH_COUNT]["
        << GLYPH_BYTES
        << "];\n"
           "extern const uint16_t FONT_ROM_DOUBLE_INDEX[FONT_ROM_LEADS]["
        << TRAILS
        << "];\n"
           "// How many of them and of the single-byte ones the first of the ROM files\n"
           "// holds (the wasm builds'), and the bytes of a lead's row of their maps.\n"
           "const int32_t FONT_ROM_FIRST_FILE_GLYPHS = "
        << first_file_glyphs(rom)
        << ";\n"
           "const int32_t FONT_ROM_FIRST_FILE_SINGLES = "
        << FIRST_FILE_SINGLES
        << ";\n"
           "const int32_t FONT_ROM_MAP_ROW_BYTES = "
        << ROM_MAP_ROW_BYTES
        << ";\n\n"
           "// Codes that a source font gave a glyph, and those whose glyph has no ink\n"
           "// (the list ends with a 0 that is not counted).\n"
           "extern const int32_t FONT_ROM_SOURCED_CODES;\n"
           "extern const int32_t FONT_ROM_INKLESS_COUNT;\n"
           "extern const uint16_t FONT_ROM_INKLESS_CODES[];\n";
}

// Saved whole, so a failed run leaves no half-written file that looks up to date.
void write_file(const std::string& path, const std::string& text)
{
    const FilePiece piece = {text.data(), text.size()};
    if (!save_file_whole(path.c_str(), &piece, 1))
        fail("cannot write " + path);
}

// One map of the double-byte codes: a bit for each whose entry the rule takes.
template <typename Takes>
std::string code_map(const Rom& rom, Takes takes)
{
    std::string map;
    for (int32_t lead = 0; lead < 256; lead++) {
        if (rom.lead_row[lead] < 0)
            continue;
        std::string row(ROM_MAP_ROW_BYTES, '\0');
        for (int32_t t = 0; t < TRAILS; t++)
            if (takes(rom.doubles[rom.lead_row[lead] * TRAILS + t], lead * 256 + FIRST_TRAIL + t))
                row[t / 8] = char(row[t / 8] | 1 << (t % 8));
        map += row;
    }
    return map;
}

// The glyphs of one part in code order, after those already in the file.
void append_part(std::string& file, const Rom& rom, bool first)
{
    for (int32_t lead = 0; lead < 256; lead++) {
        if (rom.lead_row[lead] < 0)
            continue;
        for (int32_t t = 0; t < TRAILS; t++) {
            const Entry& entry = rom.doubles[rom.lead_row[lead] * TRAILS + t];
            if (entry.sourced &&
                rom.first_codes.count(lead * 256 + FIRST_TRAIL + t) == (first ? 1u : 0u))
                file.append(reinterpret_cast<const char*>(entry.glyph.bytes), GLYPH_BYTES);
        }
    }
}

// The tables as bytes: the index as its two maps, which number the glyphs
// in the order the files hold them.
void write_rom_files(const std::string& first_path, const std::string& rest_path, const Rom& rom)
{
    std::string first, rest;
    for (int32_t code = 0; code < 256; code++)
        (code < FIRST_FILE_SINGLES ? first : rest)
            .append(reinterpret_cast<const char*>(rom.single[code].glyph.bytes), SINGLE_GLYPH_BYTES);
    for (int32_t row : rom.lead_row)
        first.push_back(char(int8_t(row)));
    first += code_map(rom, [&](const Entry&, int32_t code) { return rom.first_codes.count(code) > 0; });
    rest += code_map(rom, [](const Entry& entry, int32_t) { return entry.sourced; });
    first.append(GLYPH_BYTES, '\0');  // the blank glyph
    append_part(first, rom, true);
    append_part(rest, rom, false);
    write_file(first_path, first);
    write_file(rest_path, rest);
}

std::string base_name(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6 && argc < 8) {
        std::fprintf(stderr, "usage: fontgen SINGLE.bdf JIS.bdf UNICODE.bdf OUT.cpp OUT.h "
                             "[FIRST.rom REST.rom [CODE...]]\n");
        return 2;
    }
    Font single = read_bdf(argv[1], 8);
    Font jis = read_bdf(argv[2], 16);
    Font unicode = read_bdf(argv[3], 16);
    static Rom rom;
    fill_singles(rom, single);
    fill_doubles(rom, jis, unicode);
    if (argc > 8)
        take_first_codes(rom, argv + 8, argc - 8);
    std::ostringstream source, header;
    write_source(source, rom, base_name(argv[5]));
    write_header(header, rom);
    write_file(argv[4], source.str());
    write_file(argv[5], header.str());
    if (argc >= 8)
        write_rom_files(argv[6], argv[7], rom);
    return 0;
}
