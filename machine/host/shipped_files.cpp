// Giving the game's folder the files that ship with the program. A hidden
// record in the folder keeps a checksum of each copy the machine made, so a
// copy the player never changed can follow a newer shipped file, and one the
// game saved over is the player's from then on.
#include "shipped_files.h"

#include "checksum.h"
#include "fd_write.h"
#include "file_read.h"
#include "file_lock.h"
#include "file_save.h"
#include "file_temp.h"
#include "say.h"

#include <dirent.h>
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

// The bytes into a temporary of the machine's own (file_temp.h: unnamed
// where it can be, so a kill leaves nothing, else locked and recognisably
// named, so the next start removes what a kill left), synced, and given
// the name only then: a name that appeared meanwhile is never replaced,
// nobody sees half a file, and a crash after it finds the bytes there.
static bool copy_file(const std::string& from, const std::string& folder, const std::string& name,
                      std::string& reason)
{
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        reason = why("cannot read", from);
        return false;
    }
    TempFile temp;
    bool made = temp_open(folder.c_str(), name.c_str(), 1, temp);
    bool ok = made && fchmod(temp.fd, COPY_MODE) == 0 && copy_bytes(source, temp.fd) &&
              fsync(temp.fd) == 0 && temp_link(folder.c_str(), name.c_str(), temp) &&
              put_in_place(temp.name, folder + "/" + name);
    if (!ok)
        reason = std::strerror(errno);
    if (made && temp.named)
        unlink(temp.name);
    if (made)
        close(temp.fd);
    close(source);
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

static const ShippedCopy* remembered_copy(const std::vector<ShippedCopy>& remembered,
                                          const std::string& name)
{
    for (const ShippedCopy& copy : remembered)
        if (copy.name == name)
            return &copy;
    return nullptr;
}

static bool same_record(const std::vector<ShippedCopy>& one, const std::vector<ShippedCopy>& other)
{
    bool same = one.size() == other.size();
    for (size_t i = 0; same && i < one.size(); ++i)
        same = one[i].name == other[i].name && one[i].sum == other[i].sum;
    return same;
}

// A copy the machine made and nobody changed since follows the shipped file.
static bool bring_up_to_date(const std::string& source, const std::string& target, ShippedCopy& copy,
                             std::string& reason)
{
    std::vector<uint8_t> bytes;
    if (!read_whole_file(source.c_str(), LARGEST_SHIPPED, bytes, reason))
        return false;
    uint64_t sum = checksum(bytes);
    if (sum == copy.sum)
        return true;
    const FilePiece piece = {bytes.data(), bytes.size()};
    if (!save_file_whole(target.c_str(), &piece, 1)) {
        reason = std::strerror(errno);
        return false;
    }
    copy.sum = sum;
    return true;
}

// One shipped file: copied when missing, followed when still the machine's
// copy; what the folder then remembers of it goes into kept. False, with
// reason, when the file could not be given.
static bool give_one(const std::string& name, const std::string& from, const std::string& folder,
                     const std::vector<ShippedCopy>& remembered, std::vector<ShippedCopy>& kept,
                     std::string& reason)
{
    std::string source = from + "/" + name;
    std::string target = folder + "/" + name;
    const ShippedCopy* copy = remembered_copy(remembered, name);
    uint64_t sum = 0;
    if (!is_regular(source))
        return true;
    if (missing(target)) {
        bool copied = copy_file(source, folder, name, reason);
        if (copied && sum_of_file(target, sum))
            kept.push_back({name, sum});
        return copied;
    }
    if (!copy || !sum_of_file(target, sum) || sum != copy->sum)
        return true;  // the player's from now on
    ShippedCopy followed = *copy;
    bool ok = bring_up_to_date(source, target, followed, reason);
    kept.push_back(followed);
    return ok;
}

// The record as it is now, with this run's copies: a copy another game
// remembered meanwhile is kept while its file is still as it made it, so
// that games that could not take turns lose no line either.
static std::vector<ShippedCopy> merged_record(const char* const* names, const std::string& folder,
                                              const std::vector<ShippedCopy>& kept,
                                              std::vector<ShippedCopy>& now)
{
    read_record(folder, now);
    std::vector<ShippedCopy> merged;
    for (const char* const* name = names; *name; ++name) {
        const ShippedCopy* mine = remembered_copy(kept, *name);
        const ShippedCopy* theirs = remembered_copy(now, *name);
        uint64_t sum = 0;
        if (mine)
            merged.push_back(*mine);
        else if (theirs && sum_of_file(folder + "/" + *name, sum) && sum == theirs->sum)
            merged.push_back(*theirs);
    }
    return merged;
}

// What a killed copy left: the temporaries of file_temp.h that no copy
// holds, and those of the machine's earlier copies (".NAME." and six
// letters or digits, which no copy running now makes).
static void remove_left_temporaries(const std::string& folder, const char* name)
{
    temp_clean(folder.c_str(), name);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::string prefix = std::string(".") + name + ".";
    const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    while (const dirent* entry = readdir(dir)) {
        const char* tail = entry->d_name + prefix.size();
        struct stat info;
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 && std::strlen(tail) == 6 &&
            std::strspn(tail, LETTERS) == 6 &&
            fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// Keeps, for the end of the run, which of names are remembered copies.
static void keep_for_the_end(const char* const* names, const std::vector<ShippedCopy>& remembered)
{
    told_names = names;
    for (int i = 0; i < TOLD_MOST && names[i]; ++i) {
        const ShippedCopy* copy = remembered_copy(remembered, names[i]);
        told_remembered[i] = copy != nullptr;
        told_sums[i] = copy ? copy->sum : 0;
    }
}

// The files that could not be given, said on one line; the game starts
// all the same, and says so itself when its own file is not there.
static void tell_not_given(const std::vector<std::string>& names, const std::string& reason,
                           const std::string& folder)
{
    if (names.empty())
        return;
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    say_line(("the shipped " + list + " could not be put in " + folder + " (" + reason +
              "); the game starts without " + (names.size() == 1 ? "it" : "them"))
                 .c_str());
}

// Under the folder's lock, so that games started at once take turns: each
// reads the record as the one before left it, so no line is lost. Names no
// longer shipped go from it.
void give_shipped_files(const char* const* names, const std::string& from, const std::string& folder)
{
    if (!names[0] || from.empty())
        return;
    std::string record = folder + "/" + RECORD_NAME;
    int lock = lock_file_folder(record.c_str());
    std::vector<ShippedCopy> before, kept;
    std::vector<std::string> not_given;
    std::string reason, first_reason;
    read_record(folder, before);
    for (const char* const* name = names; *name; ++name) {
        remove_left_temporaries(folder, *name);
        if (!give_one(*name, from, folder, before, kept, reason)) {
            not_given.push_back(*name);
            if (first_reason.empty())
                first_reason = reason;
        }
    }
    std::vector<ShippedCopy> now;
    kept = merged_record(names, folder, kept, now);
    if (!same_record(now, kept))
        write_record(folder, kept);  // unwritten, the copies only count as the player's
    unlock_file_folder(lock);
    keep_for_the_end(names, kept);
    tell_not_given(not_given, first_reason, folder);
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
        say_line((std::string(told_names[i]) + " in " + folder +
                  " is no longer the shipped one; remove it (rm '" + path +
                  "') and the next start puts the shipped one back")
                     .c_str());
    }
}
