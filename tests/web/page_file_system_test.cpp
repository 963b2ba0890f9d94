// The page module's file system (web/page_file_system.js) answering the
// calls the machine's saves, temporaries, dumps and folder listings make
// as the machine expects of the wasm file systems; built by the web build
// with the page's file system, run by Node. Says each failed case on its
// standard error and ends with status 1 if any failed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static int failures = 0;

static void check(bool ok, const char* what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "line %d: %s (errno %d: %s)\n", line, what, errno, std::strerror(errno));
        ++failures;
    }
}
#define CHECK(condition) check((condition), #condition, __LINE__)
// A call that fails with the error given.
#define FAILS_WITH(call, error)                                                                         \
    check((call) < 0 && errno == (error), #call " fails with " #error, __LINE__)

static bool put(const char* path, const char* text)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool whole = write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
    return close(fd) == 0 && whole;
}

static std::string got(const char* path)
{
    int fd = open(path, O_RDONLY);
    std::string text;
    char buffer[64];
    for (ssize_t count; fd >= 0 && (count = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(count));
    if (fd >= 0)
        close(fd);
    return text;
}

static std::vector<std::string> names(const char* folder)
{
    std::vector<std::string> found;
    DIR* dir = opendir(folder);
    while (const dirent* entry = dir ? readdir(dir) : nullptr)
        found.push_back(entry->d_name);
    if (dir)
        closedir(dir);
    return found;
}

// Creating, and never over what is there.
static void creating()
{
    CHECK(mkdir("/save", 0755) == 0);
    FAILS_WITH(mkdir("/save", 0755), EEXIST);
    CHECK(chdir("/save") == 0);
    CHECK(put("records", "first"));
    FAILS_WITH(open("records", O_WRONLY | O_CREAT | O_EXCL, 0600), EEXIST);
    FAILS_WITH(open("missing", O_RDONLY), ENOENT);
    FAILS_WITH(open("/no/folder/file", O_WRONLY | O_CREAT, 0600), ENOENT);
    FAILS_WITH(open("/save", O_WRONLY), EISDIR);
    // No unnamed temporary, so the machine names its own.
    FAILS_WITH(open("/save", O_TMPFILE | O_WRONLY, 0600), EISDIR);
    FAILS_WITH(open("records", O_RDONLY | O_DIRECTORY), ENOTDIR);
    // No hard links either.
    FAILS_WITH(linkat(AT_FDCWD, "records", AT_FDCWD, "copy", AT_SYMLINK_FOLLOW), EMLINK);
    CHECK(got("/save/records") == "first");
}

// A save: a named temporary, written, then renamed over the old file.
static void saving()
{
    int fd = open(".records.save-abc123", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    CHECK(fd >= 0);
    CHECK(fchmod(fd, 0644) == 0 && fsync(fd) == 0);
    CHECK(write(fd, "second", 6) == 6);
    struct stat before, after;
    CHECK(fstat(fd, &before) == 0 && S_ISREG(before.st_mode) && before.st_nlink == 1 &&
          before.st_size == 6);
    CHECK((before.st_mode & 07777) == 0644);
    CHECK(rename(".records.save-abc123", "records") == 0);
    CHECK(stat("records", &after) == 0 && after.st_ino == before.st_ino &&
          after.st_dev == before.st_dev);
    struct stat gone;
    // emscripten's fstat looks the name up again, as this one does.
    FAILS_WITH(fstat(fd, &gone), ENOENT);
    CHECK(close(fd) == 0);
    FAILS_WITH(close(fd), EBADF);
    CHECK(got("records") == "second");
    CHECK(names("/save") == (std::vector<std::string>{".", "..", "records"}));
}

// Reading, writing and seeking at places.
static void placing()
{
    int fd = open("log", O_RDWR | O_CREAT | O_APPEND, 0644);
    CHECK(fd >= 0);
    CHECK(write(fd, "ab", 2) == 2 && lseek(fd, 0, SEEK_SET) == 0 && write(fd, "cd", 2) == 2);
    char buffer[8] = {};
    CHECK(pread(fd, buffer, sizeof buffer, 1) == 3 && std::strcmp(buffer, "bcd") == 0);
    CHECK(pwrite(fd, "X", 1, 0) == 1 && lseek(fd, 0, SEEK_END) == 4);
    CHECK(ftruncate(fd, 2) == 0 && lseek(fd, 0, SEEK_CUR) == 4);
    CHECK(close(fd) == 0 && got("log") == "Xb");
    fd = open("log", O_RDONLY);
    CHECK(write(fd, "z", 1) < 0 && errno == EBADF);
    FAILS_WITH(ftruncate(fd, 0), EINVAL);
    close(fd);
}

// Folders: listed in the order their entries were made, removed only empty.
static void folders()
{
    CHECK(mkdir("/save/sub", 0755) == 0 && put("/save/sub/one", "1") && put("/save/sub/two", "2"));
    CHECK(rename("/save/sub/two", "/save/sub/one") == 0);
    CHECK(names("/save/sub") == (std::vector<std::string>{".", "..", "one"}));
    CHECK(got("/save/sub/one") == "2");
    FAILS_WITH(rmdir("/save/sub"), ENOTEMPTY);
    FAILS_WITH(unlink("/save/sub"), EISDIR);
    FAILS_WITH(rename("/save", "/save/sub/inside"), EINVAL);
    CHECK(unlink("/save/sub/one") == 0 && rmdir("/save/sub") == 0);
    FAILS_WITH(unlink("/save/sub/one"), ENOENT);
    char cwd[16];
    CHECK(getcwd(cwd, sizeof cwd) && std::strcmp(cwd, "/save") == 0);
    FAILS_WITH(getcwd(cwd, 3) ? 0 : -1, ERANGE);
    // Not the folder the program is in.
    FAILS_WITH(rmdir("/save"), EBUSY);
}

// Names that a folder kept as a plain JavaScript object would mistake for
// its own properties (a tile file is named by whoever sent it).
static void odd_names()
{
    CHECK(mkdir("/u", 0777) == 0);
    for (const char* name : {"/u/__proto__", "/u/hasOwnProperty", "/u/constructor"}) {
        CHECK(put(name, name));
        CHECK(got(name) == name);
    }
    FAILS_WITH(open("/u/toString", O_RDONLY), ENOENT);
    CHECK(names("/u") ==
          (std::vector<std::string>{".", "..", "__proto__", "hasOwnProperty", "constructor"}));
}

// A file of no one's reading, and the standard streams.
static void modes()
{
    CHECK(put("locked", "x") && chmod("locked", 0) == 0);
    FAILS_WITH(open("locked", O_RDONLY), EACCES);
    // The output goes to the page a byte at a time, the errors a line at a time.
    CHECK(!isatty(1) && isatty(2));
    char ignored[16];
    FAILS_WITH(readlink("records", ignored, sizeof ignored), EINVAL);
    FAILS_WITH(readlink("/proc/self/exe", ignored, sizeof ignored), ENOENT);
}

int main()
{
    creating();
    saving();
    placing();
    folders();
    odd_names();
    modes();
    if (failures == 0)
        std::fprintf(stderr, "the page's file system answers as expected\n");
    return failures == 0 ? 0 : 1;
}
