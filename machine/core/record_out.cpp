#include "record_out.h"

#include "report.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const size_t HELD_MAX = 65536;  // what a slow reader may be behind, beyond the pipe's own room

struct RecordOut {
    int fd;
    std::string path;
    bool regular;
    off_t whole_end;   // a regular file: the bytes of its whole lines
    std::string held;  // whole lines the reader has not taken yet
};

// Made at first use: the recording opens at start-up, before this file's
// statics would be.
static RecordOut& out()
{
    static RecordOut state = {-1, "", false, 0, ""};
    return state;
}

static void stop(const char* reason)
{
    RecordOut& o = out();
    close(o.fd);
    o.fd = -1;
    std::string().swap(o.held);
    machine_report(("recording " + o.path + " stopped: " + reason + "; the game goes on").c_str());
}

// A file gets each line with one write; a short one (a full disk) is cut
// back, so the file ends with a whole line.
static void write_regular(const std::string& text)
{
    RecordOut& o = out();
    struct stat info;
    if (fstat(o.fd, &info) == 0 && info.st_nlink == 0) {
        stop("the file was removed");
        return;
    }
    ssize_t done;
    do
        done = write(o.fd, text.data(), text.size());
    while (done < 0 && errno == EINTR);
    if (done == static_cast<ssize_t>(text.size())) {
        o.whole_end += done;
        return;
    }
    int why = done < 0 ? errno : ENOSPC;
    if (ftruncate(o.fd, o.whole_end) != 0) {
        // a device or a file that cannot be cut keeps what it took
    }
    stop(std::strerror(why));
}

// Whole lines of at most PIPE_BUF bytes, which a pipe takes all or nothing of.
static size_t next_piece(const std::string& held)
{
    if (held.size() <= PIPE_BUF)
        return held.size();
    size_t end = held.rfind('\n', PIPE_BUF - 1);
    return end != std::string::npos ? end + 1 : held.find('\n') + 1;
}

// Gives the reader what it takes without waiting; false once stopped.
static bool give_held()
{
    RecordOut& o = out();
    while (!o.held.empty()) {
        ssize_t done = write(o.fd, o.held.data(), next_piece(o.held));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (done < 0) {
            stop(std::strerror(errno));
            return false;
        }
        o.held.erase(0, static_cast<size_t>(done));
    }
    return true;
}

bool record_out_open(const char* path, std::string& why)
{
    RecordOut& o = out();
    // Non-blocking, so a FIFO with no reader is refused rather than waited on.
    o.fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    struct stat info;
    if (o.fd < 0 || fstat(o.fd, &info) != 0) {
        why = std::strerror(errno);
        return false;
    }
    o.path = path;
    o.regular = S_ISREG(info.st_mode);
    if (o.regular)
        fcntl(o.fd, F_SETFL, fcntl(o.fd, F_GETFL) & ~O_NONBLOCK);
    std::atexit(record_out_end);
    return true;
}

void record_out_line(const std::string& line)
{
    RecordOut& o = out();
    if (o.fd < 0)
        return;
    if (o.regular) {
        write_regular(line + "\n");
        return;
    }
    o.held += line;
    o.held += '\n';
    if (give_held() && o.held.size() > HELD_MAX)
        stop("its reader has stopped reading");
}

void record_out_end()
{
    RecordOut& o = out();
    if (o.fd < 0)
        return;
    if (!o.regular && give_held() && !o.held.empty()) {
        stop("its reader did not take the last lines");
        return;
    }
    if (o.fd >= 0)
        close(o.fd);
    o.fd = -1;
}
