#include "resume_file.h"

#include "report.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <csignal>
#include <pthread.h>
#endif

static int kept_fd = -1;
static std::string kept_path;  // empty once the game is no longer kept
static off_t whole_end = 0;
static std::string made_path;  // the file this run keeps the game in, to remove at its quit
static std::vector<std::string> first_lines;  // a new game's, until its first line played

#ifndef __EMSCRIPTEN__
static pthread_mutex_t sync_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t written = PTHREAD_COND_INITIALIZER;
static bool unsynced = false;            // a sync asked for and not yet begun
static bool written_since_sync = false;  // the game's thread's own: lines since it last asked
static int sync_fd = -1;

// Syncs all that was written by the time it was asked, in one go: the
// game's writes never wait for the disk, and the thread wakes once a sync
// the recorder asks for, not a line at a time.
static void* syncer(void*)
{
    for (;;) {
        pthread_mutex_lock(&sync_lock);
        while (!unsynced)
            pthread_cond_wait(&written, &sync_lock);
        unsynced = false;
        int fd = sync_fd;
        pthread_mutex_unlock(&sync_lock);
        fdatasync(fd);
    }
    return nullptr;
}

// The thread takes no signal: the machine's handlers run on the game's thread.
static void start_syncer(int fd)
{
    sync_fd = fd;
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, syncer, nullptr) == 0)
        pthread_detach(thread);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Lines written since the last sync, for the next one.
static void note_written()
{
    written_since_sync = true;
}

// The syncer is woken only when there is something to sync and it has no
// sync waiting already.
void resume_file_sync()
{
    if (!written_since_sync)
        return;
    written_since_sync = false;
    pthread_mutex_lock(&sync_lock);
    bool idle = !unsynced;
    unsynced = true;
    pthread_mutex_unlock(&sync_lock);
    if (idle)  // after the unlock: the syncer does not wake into a held lock
        pthread_cond_signal(&written);
}
#else
static void start_syncer(int)
{
}
static void note_written()
{
}
void resume_file_sync()
{
}
#endif

int resume_file_open(const std::string& path, bool create, std::string& why)
{
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    struct stat info;
    why.clear();
    if (fd < 0 && errno == ENOENT && !create)
        return -1;
    if (fd < 0 || fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(info.st_mode) || info.st_nlink != 1)
        why = "not a file of the machine's own: left as it is";
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        why = std::string("another ") + program_invocation_short_name + " is playing in this folder";
    if (why.empty())
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

static void not_kept(const char* why)
{
    machine_report((kept_path + ": " + why + "; the game goes on, not kept").c_str());
    kept_fd = -1;
    kept_path.clear();
}

void resume_file_keep(int fd, const std::string& path, off_t end)
{
    kept_fd = fd;
    kept_path = path;
    whole_end = end;
    made_path = path;
    if (ftruncate(fd, end) != 0 || lseek(fd, end, SEEK_SET) != end) {
        not_kept(std::strerror(errno));
        return;
    }
    start_syncer(fd);
}

void resume_file_begin(int fd, const std::string& path, const std::vector<std::string>& lines)
{
    kept_fd = fd;
    kept_path = path;
    first_lines = lines;
}

static void write_line(const std::string& line);

// The new game's file, made (or cut to nothing) as its first line comes.
static void begin_file()
{
    std::string why;
    if (kept_fd < 0)
        kept_fd = resume_file_open(kept_path, true, why);
    if (kept_fd < 0) {
        not_kept(why.c_str());
        return;
    }
    std::vector<std::string> lines;
    lines.swap(first_lines);
    resume_file_keep(kept_fd, kept_path, 0);
    for (const std::string& line : lines)
        write_line(line);
}

void resume_file_line(const std::string& line)
{
    if (kept_path.empty())
        return;
    if (!first_lines.empty())
        begin_file();
    write_line(line);
}

// A short write (a full disk) is cut back, so the file ends with a whole line.
static void write_line(const std::string& line)
{
    if (kept_fd < 0)
        return;
    std::string text = line + "\n";
    ssize_t done;
    do
        done = write(kept_fd, text.data(), text.size());
    while (done < 0 && errno == EINTR);
    if (done == static_cast<ssize_t>(text.size())) {
        whole_end += done;
        note_written();
        return;
    }
    int why = done < 0 ? errno : ENOSPC;
    if (ftruncate(kept_fd, whole_end) != 0) {
        // what cannot be cut back ends in a line the next start leaves out
    }
    not_kept(std::strerror(why));
}

void resume_file_remove()
{
    if (!made_path.empty())
        unlink(made_path.c_str());
    kept_path.clear();
    kept_fd = -1;  // left open for the syncer, which may be syncing it now
}
