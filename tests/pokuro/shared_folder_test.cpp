// A folder that every user may write to, with the sticky bit (/tmp, or one
// made so): a link there that another user planted is not followed by a
// save, as the kernel follows none there for the links it resolves itself,
// so neither the record of shipped copies nor a score file can be turned
// into a write to the player's own file. The player's links, and the
// folder owner's, are followed as anywhere.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "other_users.h"
#include "pokuro_run.h"

namespace {

const std::vector<uint8_t> PHOTO = {0xFF, 0xD8, 'p', 'h', 'o', 't', 'o'};

struct LinkCase {
    const char* name;
    const char* program;
    const char* link;  // planted in the shared folder, to the player's photo
    uid_t link_owner;  // 0: the folder's owner
    uid_t player;
    std::string keys;
    bool followed;
};

}  // namespace

TEST(SharedFolder, ASaveFollowsNoLinkAnotherUserPlanted)
{
    if (!other_users_work())
        GTEST_SKIP() << "planting another user's link and playing as a user needs root and setpriv";
    const std::string zunbo_game = repeat("space\n", 60) + "q\n";  // a record at the top
    const LinkCase cases[] = {
        {"the shipped copies' record, a stranger's link, played by root", POKURO_PROGRAM,
         ".shipped-copies", STRANGER_UID, 0, "off\n", false},
        {"the shipped copies' record, a stranger's link", POKURO_PROGRAM, ".shipped-copies",
         STRANGER_UID, PLAYER_UID, "off\n", false},
        {"a score file, a stranger's link", ZUNBO_PROGRAM, "zunbo.scr", STRANGER_UID, PLAYER_UID,
         zunbo_game, false},
        {"a score file, the player's own link", ZUNBO_PROGRAM, "zunbo.scr", PLAYER_UID, PLAYER_UID,
         zunbo_game, true},
        {"a score file, the folder owner's link", ZUNBO_PROGRAM, "zunbo.scr", 0, PLAYER_UID, zunbo_game,
         true},
    };
    for (const LinkCase& c : cases) {
        std::string home = make_temp_dir();
        ASSERT_EQ(chmod(home.c_str(), 0755), 0);
        std::string shared = home + "/shared";
        ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        std::string photo = home + "/photo.jpg";
        write_file_bytes(photo, PHOTO);
        ASSERT_EQ(chown(photo.c_str(), c.player, c.player), 0);
        std::string link = shared + "/" + c.link;
        ASSERT_EQ(symlink(photo.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);

        RunRequest request;
        request.program = c.program;
        request.keys = c.keys;
        request.dir = shared;
        request.env = {{"MG_DATA", shared}, {"MG_TIME", "2024"}};
        if (c.player != 0)
            run_as_user(request, c.player);
        RunResult run = run_program(request);
        EXPECT_NE(run.status, -1) << c.name;
        struct stat status;
        ASSERT_EQ(lstat(link.c_str(), &status), 0) << c.name;
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << c.name << ": the link stays";
        if (c.followed)
            EXPECT_EQ(read_file_bytes(photo).size(), 2u) << c.name << ": the record through it";
        else
            EXPECT_EQ(read_file_bytes(photo), PHOTO) << c.name << "\n" << run.err;
    }
}
