// Giving the game's folder the files that ship with the program. A hidden
// record in the folder keeps a checksum of each copy the machine made, so a
// copy the player never changed can follow a newer shipped file, and one the
// game saved over is the player's from then on.
#include "shipped_files.h"

#include "checksum.h"
#include "fd_write.h"
#include "file_read.h"
#include "file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

const char RECORD_NAME[] = ".shipped-copies";
const mode_t COPY_MODE = 0644;
const size_t LARGEST_SHIPPED = 1 << 20;  // far above any shipped file

// A copy the machine made, by name and the checksum of what it put there.
struct ShippedCopy {
    std::string name;
    uint64_t sum;
};

// What the run remembers for the end, in plain static data, which is there
// whatever order the program's exit handlers and destructors run in.
const int TOLD_MOST = 32;
static const char* const* told_names = nullptr;
static bool told_remembered[TOLD_MOST];
static uint64_t told_sums[TOLD_MOST];

static std::string why(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

static uint64_t checksum(const std::vector<uint8_t>& bytes)
{
    return checksum_add(CHECKSUM_START, bytes.data(), bytes.size());
}

// The checksum of a regular file with one name, or false.
static bool sum_of_file(const std::string& path, uint64_t& sum)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return false;
    std::vector<uint8_t> bytes;
    std::string ignored;
    if (!read_whole_file(path.c_str(), LARGEST_SHIPPED, bytes, ignored))
        return false;
    sum = checksum(bytes);
    return true;
}

static bool is_regular(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

static bool missing(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

static bool copy_bytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!write_all(to, buffer, static_cast<size_t>(got)))
            return false;
    }
}

// Gives the whole copy its name unless the name is taken; a file system
// without the no-replace rename may still have hard links.
static bool put_in_place(const std::string& part, const std::string& to)
{
#ifdef RENAME_NOREPLACE  // not in the wasm C library
    if (renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    return link(part.c_str(), to.c_str()) == 0 || errno == EEXIST;
}

// Copies into a fresh hidden file first and gives it its name only
// then, so a name that appeared meanwhile is never replaced and nobody sees
// half a file.
static bool copy_file(const std::string& from, const std::string& to, std::string& error)
{
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        error = why("cannot read", from);
        return false;
    }
    size_t slash = to.rfind('/');
    std::string part = to.substr(0, slash + 1) + "." + to.substr(slash + 1) + ".XXXXXX";
    int target = mkostemp(&part[0], O_CLOEXEC);
    bool made = target >= 0;
    bool ok = made && fchmod(target, COPY_MODE) == 0 && copy_bytes(source, target);
    ok = made && close(target) == 0 && ok;
    ok = ok && put_in_place(part, to);
    if (!ok)
        error = why("cannot copy the shipped file to", to);
    close(source);
    if (made)
        unlink(part.c_str());
    return ok;
}

// The record: a line "CHECKSUM NAME" a copy, checksums in 16 hex digits.
static void read_record(const std::string& folder, std::vector<ShippedCopy>& remembered)
{
    std::vector<uint8_t> bytes;
    std::string ignored;
    if (!read_whole_file((folder + "/" + RECORD_NAME).c_str(), LARGEST_SHIPPED, bytes, ignored))
        return;
    std::string text(bytes.begin(), bytes.end());
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        char* after = nullptr;
        uint64_t sum = std::strtoull(line.c_str(), &after, 16);
        if (after == line.c_str() + 16 && line.size() > 17 && line[16] == ' ')
            remembered.push_back({line.substr(17), sum});
    }
}

static bool write_record(const std::string& folder, const std::vector<ShippedCopy>& remembered)
{
    std::string text;
    for (const ShippedCopy& copy : remembered) {
        char sum[17];
        std::snprintf(sum, sizeof sum, "%016" PRIx64, copy.sum);
        text += std::string(sum) + " " + copy.name + "\n";
    }
    const FilePiece piece = {text.data(), text.size()};
    return save_file_whole((folder + "/" + RECORD_NAME).c_str(), &piece, 1);
}

static ShippedCopy* remembered_copy(std::vector<ShippedCopy>& remembered, const std::string& name)
{
    for (ShippedCopy& copy : remembered)
        if (copy.name == name)
            return &copy;
    return nullptr;
}

static void forget(std::vector<ShippedCopy>& remembered, const std::string& name)
{
    for (size_t i = 0; i < remembered.size(); ++i)
        if (remembered[i].name == name)
            remembered.erase(remembered.begin() + static_cast<long>(i));
}

// A copy the machine made and nobody changed since follows the shipped file.
static bool bring_up_to_date(const std::string& source, const std::string& target,
                             ShippedCopy& copy, std::string& error)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!read_whole_file(source.c_str(), LARGEST_SHIPPED, bytes, reason)) {
        error = "cannot read " + source + ": " + reason;
        return false;
    }
    uint64_t sum = checksum(bytes);
    if (sum == copy.sum)
        return true;
    const FilePiece piece = {bytes.data(), bytes.size()};
    if (!save_file_whole(target.c_str(), &piece, 1)) {
        error = why("cannot bring the shipped file up to date:", target);
        return false;
    }
    copy.sum = sum;
    return true;
}

// One shipped file: copied when missing, followed when still the machine's
// copy, forgotten when the player's.
static bool give_one(const std::string& name, const std::string& from, const std::string& folder,
                     std::vector<ShippedCopy>& remembered, std::string& error)
{
    std::string source = from + "/" + name;
    std::string target = folder + "/" + name;
    ShippedCopy* copy = remembered_copy(remembered, name);
    uint64_t sum = 0;
    if (!is_regular(source))
        return true;
    if (missing(target)) {
        if (!copy_file(source, target, error))
            return false;
        forget(remembered, name);
        if (sum_of_file(target, sum))
            remembered.push_back({name, sum});
        return true;
    }
    if (copy && sum_of_file(target, sum) && sum == copy->sum)
        return bring_up_to_date(source, target, *copy, error);
    forget(remembered, name);
    return true;
}

// Keeps, for the end of the run, which of names are remembered copies.
static void keep_for_the_end(const char* const* names, std::vector<ShippedCopy>& remembered)
{
    told_names = names;
    for (int i = 0; i < TOLD_MOST && names[i]; ++i) {
        const ShippedCopy* copy = remembered_copy(remembered, names[i]);
        told_remembered[i] = copy != nullptr;
        told_sums[i] = copy ? copy->sum : 0;
    }
}

bool give_shipped_files(const char* const* names, const std::string& from,
                        const std::string& folder, std::string& error)
{
    if (!names[0] || from.empty())
        return true;
    std::vector<ShippedCopy> before, remembered;
    read_record(folder, before);
    for (const char* const* name = names; *name; ++name)  // names no longer shipped go
        if (ShippedCopy* copy = remembered_copy(before, *name))
            remembered.push_back(*copy);
    bool ok = true;
    for (const char* const* name = names; *name && ok; ++name)
        ok = give_one(*name, from, folder, remembered, error);
    bool same = before.size() == remembered.size();
    for (size_t i = 0; same && i < before.size(); ++i)
        same = before[i].name == remembered[i].name && before[i].sum == remembered[i].sum;
    if (!same)
        write_record(folder, remembered);  // unwritten, the copies only count as the player's
    keep_for_the_end(names, remembered);
    return ok;
}

void shipped_files_tell_replaced()
{
    char folder[4096];
    if (!told_names || !getcwd(folder, sizeof folder))
        return;
    for (int i = 0; i < TOLD_MOST && told_names[i]; ++i) {
        uint64_t sum = 0;
        std::string path = std::string(folder) + "/" + told_names[i];
        if (!told_remembered[i] || missing(path) || (sum_of_file(path, sum) && sum == told_sums[i]))
            continue;
        std::fprintf(stderr,
                     "%s: %s in %s is no longer the shipped one; remove it (rm '%s') and the next "
                     "start puts the shipped one back\n",
                     program_invocation_short_name, told_names[i], folder, path.c_str());
    }
}
