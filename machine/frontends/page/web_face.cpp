// The game's keys from its face, for the page's touch keys and its help line.
#include "web_face.h"
#include "game_face.h"

#include <string>

const char* web_face_text()
{
    static std::string text;
    if (text.empty()) {
        text = std::string("name\t") + GAME_FACE.name + "\n";
        for (const FaceKey* key = GAME_FACE.keys; key->name; ++key)
            text += std::string("key\t") + key->name + "\t" + key->shown + "\t" + key->meaning + "\n";
    }
    return text.c_str();
}
