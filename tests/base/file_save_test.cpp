// The one whole-file save: what it does with each kind of thing it finds at
// the name and beside it, and how it says that it failed.
#include "file_save.h"
#include "file_read.h"
#include "file_temp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "run_program.h"

namespace {

const std::vector<uint8_t> NEW_BYTES = {1, 2, 3, 4};
const std::vector<uint8_t> OLD_BYTES = {9, 8, 7, 6, 5, 4};

int16_t save(const std::string& name, uint16_t special = SAVE_REGULAR_ONLY)
{
    const FilePiece pieces[] = {{NEW_BYTES.data(), 1}, {NEW_BYTES.data() + 1, 3}};
    return save_file_whole(name.c_str(), pieces, 2, special);
}

mode_t mode_of(const std::string& name)
{
    struct stat status;
    return lstat(name.c_str(), &status) == 0 ? status.st_mode : 0;
}

struct TargetCase {
    const char* name;
    std::function<void(const std::string&)> before;  // given the folder; the save goes to "f"
    std::function<void(const std::string&)> check;
};

const TargetCase TARGET_CASES[] = {
    {"a new file gets the plain permissions", [](const std::string&) {},
     [](const std::string& dir) { EXPECT_EQ(mode_of(dir + "/f"), mode_t(S_IFREG | (0666 & ~022))); }},
    {"an old file keeps its permissions",
     [](const std::string& dir) {
         write_file_bytes(dir + "/f", OLD_BYTES);
         chmod((dir + "/f").c_str(), 0600);
     },
     [](const std::string& dir) { EXPECT_EQ(mode_of(dir + "/f"), mode_t(S_IFREG | 0600)); }},
    {"a hard link stays one file",
     [](const std::string& dir) {
         write_file_bytes(dir + "/f", OLD_BYTES);
         ASSERT_EQ(link((dir + "/f").c_str(), (dir + "/other").c_str()), 0);
     },
     [](const std::string& dir) { EXPECT_EQ(read_file_bytes(dir + "/other"), NEW_BYTES); }},
    {"a link stays a link and its target is saved",
     [](const std::string& dir) {
         mkdir((dir + "/real").c_str(), 0755);
         write_file_bytes(dir + "/real/target", OLD_BYTES);
         ASSERT_EQ(symlink("real/target", (dir + "/f").c_str()), 0);
     },
     [](const std::string& dir) {
         EXPECT_TRUE(S_ISLNK(mode_of(dir + "/f")));
         EXPECT_EQ(read_file_bytes(dir + "/real/target"), NEW_BYTES);
         EXPECT_EQ(folder_entries(dir + "/real"), std::vector<std::string>{"target"});
     }},
    {"a link to nothing yet makes its target",
     [](const std::string& dir) { ASSERT_EQ(symlink("made", (dir + "/f").c_str()), 0); },
     [](const std::string& dir) {
         EXPECT_TRUE(S_ISLNK(mode_of(dir + "/f")));
         EXPECT_EQ(read_file_bytes(dir + "/made"), NEW_BYTES);
     }},
    {"a link at a temporary's name is neither followed nor removed",
     [](const std::string& dir) {
         write_file_bytes(dir + "/victim", OLD_BYTES);
         ASSERT_EQ(symlink("victim", (dir + "/f.part").c_str()), 0);
         ASSERT_EQ(symlink("victim", (dir + "/.f.save-abc123").c_str()), 0);
     },
     [](const std::string& dir) {
         EXPECT_EQ(read_file_bytes(dir + "/victim"), OLD_BYTES);
         EXPECT_TRUE(S_ISLNK(mode_of(dir + "/.f.save-abc123")));
     }},
    {"temporaries of killed saves go, a held one and other files stay",
     [](const std::string& dir) {
         write_file_bytes(dir + "/.f.save-dead01", OLD_BYTES);
         write_file_bytes(dir + "/.f.save-held01", OLD_BYTES);
         write_file_bytes(dir + "/f.backup", OLD_BYTES);
         write_file_bytes(dir + "/.f.save-short", OLD_BYTES);
         write_file_bytes(dir + "/.g.save-dead02", OLD_BYTES);
     },
     [](const std::string& dir) {
         EXPECT_EQ(folder_entries(dir), (std::vector<std::string>{".f.save-held01", ".f.save-short",
                                                                  ".g.save-dead02", "f", "f.backup"}));
     }},
};

TEST(SaveFile, KeepsWhatTheTargetIs)
{
    umask(022);
    for (const TargetCase& c : TARGET_CASES) {
        std::string dir = make_temp_dir();
        c.before(dir);
        // A save that is still running holds its temporary locked.
        int held = open((dir + "/.f.save-held01").c_str(), O_RDONLY);
        if (held >= 0)
            flock(held, LOCK_EX);
        ASSERT_EQ(save(dir + "/f"), 1) << c.name;
        EXPECT_EQ(read_file_bytes(dir + "/f"), NEW_BYTES) << c.name;
        c.check(dir);
        if (held >= 0)
            close(held);
    }
}

TEST(SaveFile, SpecialFilesAreRefusedOrWrittenInPlace)
{
    std::string dir = make_temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(save(fifo), 0);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_TRUE(S_ISFIFO(mode_of(fifo)));
    EXPECT_EQ(open_regular_file(fifo.c_str()), nullptr);

    // Written in place, the bytes reach whoever reads the FIFO.
    pid_t reader = fork();
    if (reader == 0) {
        std::vector<uint8_t> got;
        int fd = open(fifo.c_str(), O_RDONLY);
        uint8_t byte;
        while (read(fd, &byte, 1) == 1)
            got.push_back(byte);
        _exit(got == NEW_BYTES ? 0 : 1);
    }
    EXPECT_EQ(save(fifo, SAVE_SPECIAL_IN_PLACE), 1);
    int status = -1;
    waitpid(reader, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(S_ISFIFO(mode_of(fifo)));

    std::string folder = dir + "/folder";
    mkdir(folder.c_str(), 0755);
    for (uint16_t special : {SAVE_REGULAR_ONLY, SAVE_SPECIAL_IN_PLACE}) {
        EXPECT_EQ(save(folder, special), 0);
        EXPECT_EQ(errno, EISDIR);
    }
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{});
}

TEST(SaveFile, DeviceStaysADevice)
{
    std::string dir = make_temp_dir();
    std::string null_device = dir + "/null";
    if (mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device can be made here";
    EXPECT_EQ(save(null_device, SAVE_SPECIAL_IN_PLACE), 1);
    EXPECT_TRUE(S_ISCHR(mode_of(null_device)));
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"null"});
}

TEST(SaveFile, FailureSaysWhy)
{
    std::string dir = make_temp_dir();
    EXPECT_EQ(save(dir + "/no such folder/f"), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(save("/dev/full", SAVE_SPECIAL_IN_PLACE), 0);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{});
}

// The save as a user who may write the file but not the folder: root's
// folder mode means nothing to root, so a child becomes nobody first.
int16_t save_as_other_user(const std::string& name)
{
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        _exit(save(name) == 1 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? int16_t(WEXITSTATUS(status)) : -1;
}

TEST(SaveFile, WritesInPlaceWhenTheFolderRefusesATemporary)
{
    std::string dir = make_temp_dir();
    std::string name = dir + "/f";
    write_file_bytes(name, OLD_BYTES);
    chmod(name.c_str(), 0666);
    chmod(dir.c_str(), 0555);
    int16_t result = save_as_other_user(name);
    chmod(dir.c_str(), 0755);
    if (result == 3)
        GTEST_SKIP() << "cannot run as another user";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file_bytes(name), NEW_BYTES);
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"f"});
}

// Where the file system has no unnamed files, the temporary gets a name at
// once; it stays while its save holds it and goes at a later save once not.
TEST(SaveFile, NamedTemporaryIsKeptWhileItsSaveRuns)
{
    std::string dir = make_temp_dir();
    TempFile temp;
    ASSERT_EQ(temp_open(dir.c_str(), "f", 0, temp), 1);
    ASSERT_EQ(temp.named, 1);
    EXPECT_EQ(std::string(temp.name).rfind(dir + "/.f.save-", 0), 0u) << temp.name;
    temp_clean(dir.c_str(), "f");
    EXPECT_EQ(folder_entries(dir).size(), 1u);
    close(temp.fd);  // as a kill would
    temp_clean(dir.c_str(), "f");
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{});
}

}  // namespace
