#include "resume_file.h"

#include "report.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <csignal>
#include <pthread.h>
#endif

static int kept_fd = -1;
static std::string kept_path;
static off_t whole_end = 0;

#ifndef __EMSCRIPTEN__
const long SYNC_AFTER_NS = 500000000L;  // what is written is synced this soon after: two syncs a second at most

static pthread_mutex_t sync_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t written = PTHREAD_COND_INITIALIZER;
static bool unsynced = false;
static int sync_fd = -1;

// Once something is written, rests a moment and syncs all that was written
// by then in one go: the game's writes never wait for the disk, none stays
// off it for more than a second, and a burst of lines (a machine making up
// the time it slept) wakes the thread once, not a line at a time.
static void* syncer(void*)
{
    for (;;) {
        pthread_mutex_lock(&sync_lock);
        while (!unsynced)
            pthread_cond_wait(&written, &sync_lock);
        pthread_mutex_unlock(&sync_lock);
        timespec rest = {0, SYNC_AFTER_NS};
        while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
        }
        pthread_mutex_lock(&sync_lock);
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

// The syncer is woken only when it has no sync waiting already.
static void note_written()
{
    pthread_mutex_lock(&sync_lock);
    if (!unsynced) {
        unsynced = true;
        pthread_cond_signal(&written);
    }
    pthread_mutex_unlock(&sync_lock);
}
#else
static void start_syncer(int) {}
static void note_written() {}
#endif

void resume_file_keep(int fd, const std::string& path, off_t end)
{
    kept_fd = fd;
    kept_path = path;
    whole_end = end;
    if (ftruncate(fd, end) != 0 || lseek(fd, end, SEEK_SET) != end) {
        machine_report((path + ": " + std::strerror(errno) + "; the game goes on, not kept").c_str());
        kept_fd = -1;
        return;
    }
    start_syncer(fd);
}

// A short write (a full disk) is cut back, so the file ends with a whole line.
void resume_file_line(const std::string& line)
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
    kept_fd = -1;
    machine_report((kept_path + ": " + std::strerror(why) + "; the game goes on, no longer kept").c_str());
}

void resume_file_remove()
{
    if (kept_path.empty())
        return;
    unlink(kept_path.c_str());
    kept_path.clear();
    kept_fd = -1;  // left open for the syncer, which may be syncing it now
}
