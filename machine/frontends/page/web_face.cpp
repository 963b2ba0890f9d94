// The game's keys and pad from its face, for the page's touch keys and pad.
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
        for (const FaceButton* button = GAME_FACE.pad; button && button->button; ++button)
            text += std::string("pad\t") + button->button + "\t" + button->key + "\n";
    }
    return text.c_str();
}
