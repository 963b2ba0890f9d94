/*
 * Sums up what a run starts from as text lines and compares two such sets. resume_began_lines
 * makes one line for all the arguments and one for each readable file; resume_began_differs pairs
 * lines by subject, the text before the checksum, and puts the first mismatch into words.
 */
#include "resume_began.h"

#include "checksum.h"
#include "file_read.h"
#include "program_parts.h"

#include <cinttypes>
#include <cstdio>
#include <sys/stat.h>

static std::string hex(uint64_t sum)
{
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, sum);
    return text;
}

// A file's checksum read a piece at a time; false when it is no regular file.
static bool sum_of_file(const char* name, uint64_t& sum)
{
    std::FILE* file = open_regular_file(name);
    if (!file)
        return false;
    sum = CHECKSUM_START;
    uint8_t piece[8192];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0)
        sum = checksum_add(sum, piece, got);
    // fread gives 0 both at the end and on an error; only ferror tells a full sum from a partial
    // one.
    bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

static void add_file(const std::string& shown, const char* name, std::vector<std::string>& lines)
{
    uint64_t sum = 0;
    if (sum_of_file(name, sum))
        lines.push_back(BEGAN_LEAD + shown + " " + hex(sum));
}

std::vector<std::string> resume_began_lines(int argc, char** argv)
{
    uint64_t sum = CHECKSUM_START;
    // The terminating zero is summed too, so the arguments "ab" "c" and "a" "bc" give different
    // sums.
    for (int i = 1; i < argc; ++i)
        sum = checksum_add(sum, argv[i], std::string(argv[i]).size() + 1);
    std::vector<std::string> lines = {BEGAN_LEAD + std::string("arguments ") + hex(sum)};
    for (const char* const* name = PROGRAM_SHIPPED_FILES; *name; ++name)
        add_file(*name, *name, lines);
    for (int i = 1; i < argc; ++i) {
        struct stat info;
        if (stat(argv[i], &info) == 0 && S_ISREG(info.st_mode))
            add_file("argument " + std::to_string(i), argv[i], lines);
    }
    return lines;
}

// What a line is about: all but its checksum.
static std::string subject(const std::string& line)
{
    // The checksum has no space in it, so cutting at the last one keeps names with spaces whole.
    return line.substr(0, line.rfind(' '));
}

static const std::string* line_about(const std::vector<std::string>& lines, const std::string& about)
{
    for (const std::string& line : lines)
        if (subject(line) == about)
            return &line;
    return nullptr;
}

static std::string why_differs(const std::string& about)
{
    // sizeof counts the terminating zero, hence the 1 taken off: the 13 characters of the lead are
    // skipped.
    std::string what = about.substr(sizeof BEGAN_LEAD - 1);
    if (what == "arguments")
        return "it began with other arguments";
    return what + " changed since it began";
}

std::string resume_began_differs(const std::vector<std::string>& kept,
                                 const std::vector<std::string>& now)
{
    // This pass finds what changed or is new in this run; the second finds what the kept game had
    // and this run lacks.
    for (const std::string& line : now) {
        const std::string* then = line_about(kept, subject(line));
        if (!then || *then != line)
            return why_differs(subject(line));
    }
    for (const std::string& line : kept)
        if (!line_about(now, subject(line)))
            return why_differs(subject(line));
    return "";
}
