#include "script_dump.h"

#include "fd_write.h"
#include "file_links.h"
#include "file_temp.h"
#include "machine.h"
#include "run_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char ALREADY_THERE[] = "a file is there already (a key script's dump makes only new files)";

// A file this run's dumps made, where it lies.
struct MadeDump {
    std::string place;
    dev_t device;
    ino_t inode;
};

std::vector<MadeDump> made;

MadeDump* made_at(const std::string& place)
{
    for (MadeDump& dump : made)
        if (dump.place == place)
            return &dump;
    return nullptr;
}

// The name still holds the very file the dump made, not a link or another file.
bool still_made(const char* path, const MadeDump& dump)
{
    struct stat status;
    return lstat(path, &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == dump.device &&
           status.st_ino == dump.inode;
}

bool write_screen_to(int fd)
{
    return write_all(fd, machine_screen(), MACHINE_SCREEN_BYTES) && fsync(fd) == 0;
}

// Where hard links cannot be made (the wasm file systems), the dump is made
// at its name at once, as a file that must be new.
int16_t make_in_place(const char* path, struct stat& status, std::string& why)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = errno == EEXIST ? ALREADY_THERE : std::strerror(errno);
        return 0;
    }
    bool written = write_screen_to(fd) && fstat(fd, &status) == 0;
    why = written ? "" : std::strerror(errno);
    close(fd);
    return written ? 1 : 0;
}

// The temporary takes the name: over this run's own dump, or where nothing is.
int16_t put_in_place(const char* path, const TempFile& temp, bool over_own, struct stat& status,
                     std::string& why)
{
    if (over_own ? std::rename(temp.name, path) == 0 : link(temp.name, path) == 0)
        return 1;
    if (!over_own && errno != EEXIST)
        return make_in_place(path, status, why);
    why = errno == EEXIST ? ALREADY_THERE : std::strerror(errno);
    return 0;
}

}  // namespace

int16_t script_dump_allowed(const std::string& path, std::string& why)
{
    if (const char* purpose = run_files_clash(path)) {
        why = std::string("the file ") + purpose;
        return 0;
    }
    struct stat status;
    if (lstat(path.c_str(), &status) == 0) {
        why = ALREADY_THERE;
        return 0;
    }
    return 1;
}

int16_t script_dump_write(const char* path, std::string& why)
{
    std::string place = run_files_place(path, false);  // a link put at the name is not ours
    MadeDump* earlier = made_at(place);
    if (earlier && !still_made(path, *earlier)) {
        why = "no longer the file this run's dump made there";
        return 0;
    }
    char folder[PATH_MAX];
    char last[PATH_MAX];
    TempFile temp;
    if (!split_file_name(path, folder, last, sizeof folder)) {
        why = std::strerror(errno);
        return 0;
    }
    temp_clean(folder, last);  // what a killed dump left
    if (!temp_open(folder, last, 0, temp)) {
        why = std::strerror(errno);
        return 0;
    }
    struct stat status;
    bool written = fchmod(temp.fd, plain_file_mode()) == 0 && write_screen_to(temp.fd) &&
                   fstat(temp.fd, &status) == 0;
    if (!written)
        why = std::strerror(errno);
    written = written && put_in_place(path, temp, earlier != nullptr, status, why);
    if (!written || !earlier)
        unlink(temp.name);
    close(temp.fd);
    if (!written)
        return 0;
    if (earlier)
        *earlier = {place, status.st_dev, status.st_ino};
    else
        made.push_back({place, status.st_dev, status.st_ino});
    return 1;
}
