// player-folder NAME: prints the folder the installed game NAME runs in, for
// ./play, which runs the built game there; a HOME that is no folder is said
// as the game says it, status 2.
#include "player_folder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: player-folder NAME\n");
        return 2;
    }
    std::string folder, error;
    if (!player_folder(argv[1], folder, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 2;
    }
    std::printf("%s\n", folder.c_str());
    return 0;
}
