#include "file_save.h"

#include "ending_signals.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "fd_write.h"
#include "file_links.h"
#include "file_lock.h"
#include "file_temp.h"

namespace {

const int16_t MAX_PIECES = 16;
// A merged save that holds the folder's lock waits at most this many pauses
// in all for saves that went on without it: 3 s.
const int32_t WAIT_BUDGET = 300;
// Rounds of a merged save that others overtook before it gives up.
const int32_t MERGE_ROUNDS = 32;

void (*failure_report)(const char* name, int error) = nullptr;

struct Pieces {
    const FilePiece* list;
    int16_t count;
    size_t total;
};

bool write_pieces(int fd, const Pieces& pieces)
{
    for (int16_t i = 0; i < pieces.count; ++i)
        if (!write_all(fd, pieces.list[i].bytes, pieces.list[i].count))
            return false;
    return true;
}

// One pwritev from the start, so a kill finds the old bytes or the new ones.
bool write_pieces_at_start(int fd, const Pieces& pieces)
{
    iovec parts[MAX_PIECES];
    for (int16_t i = 0; i < pieces.count; ++i)
        parts[i] = {const_cast<void*>(pieces.list[i].bytes), pieces.list[i].count};
    size_t done = 0;
    while (done < pieces.total) {
        ssize_t wrote = pwritev(fd, parts, pieces.count, off_t(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += size_t(wrote);
        // What a short write left is written by the next call.
        size_t skip = size_t(wrote);
        for (int16_t i = 0; i < pieces.count && skip > 0; ++i) {
            size_t take = skip < parts[i].iov_len ? skip : parts[i].iov_len;
            parts[i].iov_base = static_cast<uint8_t*>(parts[i].iov_base) + take;
            parts[i].iov_len -= take;
            skip -= take;
        }
    }
    return true;
}

int16_t close_keeping_errno(int fd, int16_t result)
{
    int error = errno;
    close(fd);
    errno = error;
    return result;
}

// A regular file written over, for a hard-linked file or a folder that
// allows no temporary.
int16_t write_in_place(const char* path, int follow, const Pieces& pieces)
{
    int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return 0;
    struct stat status;
    if (fstat(fd, &status) != 0)
        return close_keeping_errno(fd, 0);
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return close_keeping_errno(fd, 0);
    }
    bool written =
        write_pieces_at_start(fd, pieces) && ftruncate(fd, off_t(pieces.total)) == 0 && fsync(fd) == 0;
    return close_keeping_errno(fd, written ? 1 : 0);
}

// Writes without blocking, and waits for room with the signals of waiting
// unblocked, so that one of them ends the write even after part of it went.
bool write_interruptible(int fd, const uint8_t* bytes, size_t count, const sigset_t& waiting)
{
    while (count > 0) {
        ssize_t done = write(fd, bytes, count);
        if (done < 0 && errno == EAGAIN) {
            pollfd room = {fd, POLLOUT, 0};
            if (ppoll(&room, 1, nullptr, &waiting) < 0)
                return false;  // EINTR: a signal to end came
            continue;
        }
        if (done <= 0)
            return false;
        bytes += done;
        count -= static_cast<size_t>(done);
    }
    return true;
}

// A device, a FIFO or a terminal takes the bytes as they come; it cannot be
// synced. It may keep the save waiting for ever, and leaves no temporary
// behind: a signal to end cuts it short, in the open or in any write.
int16_t write_special(const char* name, const Pieces& pieces)
{
    sigset_t ending, before, waiting;
    ending_signal_set(ending);
    sigprocmask(SIG_UNBLOCK, &ending, &before);
    int fd = open(name, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    int error = errno;
    sigprocmask(SIG_SETMASK, &before, &waiting);  // waiting: the mask with them unblocked
    if (fd < 0) {
        errno = error;
        return 0;
    }
    bool written = fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) == 0;
    for (int16_t i = 0; written && i < pieces.count; ++i)
        written = write_interruptible(fd, static_cast<const uint8_t*>(pieces.list[i].bytes),
                                      pieces.list[i].count, waiting);
    if (!written)
        return close_keeping_errno(fd, 0);
    return close(fd) == 0 ? 1 : 0;
}

// No room for the temporary's bytes; the old file's own may take them.
bool disk_full(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// The rename itself is made lasting too, where the system allows.
void sync_folder(const char* folder)
{
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The new bytes in a temporary that then takes the file's name. 0 with
// refused set when no temporary could be made at all, or when the disk has
// no room for it and the old file's blocks would take the new bytes.
int16_t write_beside(const char* path, const struct stat* old, const Pieces& pieces, bool& refused)
{
    char folder[PATH_MAX];
    char last[PATH_MAX];
    refused = false;
    if (!split_file_name(path, folder, last, sizeof folder))
        return 0;
    temp_clean(folder, last);
    for (int16_t unnamed = 1; unnamed >= 0; --unnamed) {
        TempFile temp;
        if (!temp_open(folder, last, unnamed, temp)) {
            refused = true;
            return 0;
        }
        if (old && fchown(temp.fd, old->st_uid, old->st_gid) != 0) {
            // Only root or the owner can keep the owner; the permissions are kept either way.
        }
        mode_t mode = old ? (old->st_mode & 0777) : plain_file_mode();
        bool written =
            fchmod(temp.fd, mode) == 0 && write_pieces(temp.fd, pieces) && fsync(temp.fd) == 0;
        if (!written && disk_full(errno) && old && pieces.total <= size_t(old->st_size))
            refused = true;  // the old file's blocks still hold the new bytes
        if (written && !temp_link(folder, last, temp) && !temp.named) {
            close(temp.fd);  // no way to name it here: try again with a named one
            continue;
        }
        written = written && temp.named && std::rename(temp.name, path) == 0;
        int error = errno;
        if (!written && temp.named)
            unlink(temp.name);
        close(temp.fd);
        errno = error;
        if (!written)
            return 0;
        sync_folder(folder);
        return 1;
    }
    return 0;
}

int16_t save_unguarded(const char* name, const FilePiece* list, int16_t piece_count, uint16_t special)
{
    if (piece_count < 0 || piece_count > MAX_PIECES || name[0] == '\0') {
        errno = EINVAL;
        return 0;
    }
    Pieces pieces = {list, piece_count, 0};
    for (int16_t i = 0; i < piece_count; ++i)
        pieces.total += list[i].count;
    char path[PATH_MAX];
    if (!resolve_file_links(name, path, sizeof path))
        return 0;
    struct stat old;
    if (lstat(path, &old) != 0) {
        if (errno != ENOENT)
            return 0;
        // A link that names no path, as /dev/stdout's pipe does: written where it leads.
        struct stat reached;
        if (std::strcmp(path, name) != 0 && stat(name, &reached) == 0) {
            if (S_ISREG(reached.st_mode))
                return write_in_place(name, 1, pieces);
            if (special & SAVE_SPECIAL_IN_PLACE)
                return write_special(name, pieces);
            errno = EINVAL;
            return 0;
        }
        bool refused;
        return write_beside(path, nullptr, pieces, refused);
    }
    if (!S_ISREG(old.st_mode)) {
        if (special & SAVE_SPECIAL_IN_PLACE)
            return write_special(path, pieces);
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return 0;
    }
    if (old.st_nlink > 1)
        return write_in_place(path, 0, pieces);
    bool refused;
    int16_t saved = write_beside(path, &old, pieces, refused);
    if (!saved && refused)
        return write_in_place(path, 0, pieces);
    return saved;
}

// A merged save where no temporary can be made: the folder's lock is all
// that keeps the turns.
int16_t save_merged_plainly(const char* name, size_t count, SaveMaker make, const void* own)
{
    uint8_t bytes[SAVE_MERGED_MAX_BYTES];
    make(name, own, bytes, count);
    const FilePiece piece = {bytes, count};
    return save_unguarded(name, &piece, 1, SAVE_REGULAR_ONLY);
}

// A temporary with a name from the first, so that other saves see it.
int16_t open_seen_temp(const char* folder, const char* last, TempFile& temp)
{
    if (!temp_open(folder, last, 1, temp))
        return 0;
    if (temp_link(folder, last, temp))
        return 1;
    close(temp.fd);
    return temp_open(folder, last, 0, temp);
}

enum Round : int16_t { ROUND_FAILED, ROUND_SAVED, ROUND_OVERTAKEN };

// The temporary removed, the round's end kept (and errno with it).
Round drop_temp(TempFile& temp, bool saved)
{
    int error = errno;
    unlink(temp.name);
    close(temp.fd);
    errno = error;
    return saved ? ROUND_SAVED : ROUND_FAILED;
}

// One try: the temporary is made and shown, the other saves are waited out
// (with the budget; none left: their temporaries taken away at once), then
// the bytes are made from the file as they left it.
Round merge_round(const char* name, const char* path, const char* folder, const char* last, size_t count,
                  SaveMaker make, const void* own, int32_t& budget)
{
    temp_clean(folder, last);  // what killed saves left, before this one can be killed too
    TempFile temp;
    if (!open_seen_temp(folder, last, temp))
        return save_merged_plainly(name, count, make, own) ? ROUND_SAVED : ROUND_FAILED;
    temp_wait_others(folder, last, temp, budget);
    struct stat old;
    bool exists = lstat(path, &old) == 0;
    if ((!exists && errno != ENOENT) || (exists && !S_ISREG(old.st_mode))) {
        if (exists)
            errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return drop_temp(temp, false);
    }
    uint8_t bytes[SAVE_MERGED_MAX_BYTES];
    make(name, own, bytes, count);
    const FilePiece piece = {bytes, count};
    const Pieces pieces = {&piece, 1, count};
    // Written in place while the temporary still keeps the others waiting.
    if (exists && old.st_nlink > 1)
        return drop_temp(temp, write_in_place(path, 0, pieces));
    if (exists && fchown(temp.fd, old.st_uid, old.st_gid) != 0) {
        // Only root or the owner can keep the owner; the permissions are kept either way.
    }
    mode_t mode = exists ? (old.st_mode & 0777) : plain_file_mode();
    if (fchmod(temp.fd, mode) != 0 || !write_pieces(temp.fd, pieces) || fsync(temp.fd) != 0) {
        bool in_place = disk_full(errno) && exists && count <= size_t(old.st_size);
        return drop_temp(temp, in_place && write_in_place(path, 0, pieces));
    }
    if (std::rename(temp.name, path) == 0) {
        close(temp.fd);
        sync_folder(folder);
        return ROUND_SAVED;
    }
    // ENOENT: a save that waited too long took it away, and saved since.
    if (errno == ENOENT) {
        close(temp.fd);
        return ROUND_OVERTAKEN;
    }
    return drop_temp(temp, false);
}

int16_t save_merged_unguarded(const char* name, size_t count, SaveMaker make, const void* own)
{
    char path[PATH_MAX];
    char folder[PATH_MAX];
    char last[PATH_MAX];
    if (count > SAVE_MERGED_MAX_BYTES || name[0] == '\0') {
        errno = EINVAL;
        return 0;
    }
    if (!resolve_file_links(name, path, sizeof path) ||
        !split_file_name(path, folder, last, sizeof folder))
        return 0;
    // The lock keeps the turns; a save that could not have it in 3 s (its
    // holder stalled or stopped) waits for no other save after that.
    int lock = lock_file_folder(name);
    int32_t budget = lock >= 0 ? WAIT_BUDGET : 0;
    Round result = ROUND_OVERTAKEN;
    for (int32_t round = 0; round < MERGE_ROUNDS && result == ROUND_OVERTAKEN; ++round)
        result = merge_round(name, path, folder, last, count, make, own, budget);
    int error = result == ROUND_OVERTAKEN ? EBUSY : errno;
    unlock_file_folder(lock);
    errno = error;
    return result == ROUND_SAVED ? 1 : 0;
}

// The signals that ask a program to end wait until save() is done, so none
// leaves a temporary file behind or a save half made; errno is save()'s.
template <typename Save>
int16_t with_ending_signals_held(Save save)
{
    sigset_t ending, before;
    ending_signal_set(ending);
    sigprocmask(SIG_BLOCK, &ending, &before);
    int16_t saved = save();
    int error = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return saved;
}

}  // namespace

void set_save_failure_report(void (*report)(const char* name, int error))
{
    failure_report = report;
}

int16_t save_file_merged(const char* name, size_t count, SaveMaker make, const void* own)
{
    int16_t saved =
        with_ending_signals_held([&] { return save_merged_unguarded(name, count, make, own); });
    if (!saved && failure_report) {
        int error = errno;
        failure_report(name, error);
        errno = error;
    }
    return saved;
}

int16_t save_file_whole(const char* name, const FilePiece* pieces, int16_t piece_count, uint16_t special)
{
    return with_ending_signals_held([&] { return save_unguarded(name, pieces, piece_count, special); });
}
