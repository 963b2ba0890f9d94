// The game's keys, pad, play area and prompts from its face, for the page's
// touch keys and pad, its portrait view and its help line.
#include "web_face.h"
#include "game_face.h"
#include "game_touch.h"
#include "touch_prompts.h"

#include <cstring>
#include <string>

const int32_t MOST_PROMPTS_UP = 8;

const char* web_face_text()
{
    static std::string text;
    if (text.empty()) {
        text = std::string("name\t") + GAME_FACE.name + "\n";
        for (const FaceKey* key = GAME_FACE.keys; key->name; ++key)
            text += std::string("key\t") + key->name + "\t" + key->shown + "\t" + key->meaning + "\n";
        for (const FaceButton* button = GAME_FACE.pad; button && button->button; ++button)
            text += std::string("pad\t") + button->button + "\t" + button->key + "\n";
        const TouchArea& area = GAME_TOUCH.play_area;
        text += "area\t" + std::to_string(area.x) + "\t" + std::to_string(area.y) + "\t" +
                std::to_string(area.width) + "\t" + std::to_string(area.height) + "\n";
    }
    return text.c_str();
}

// What the face says a prompt of these words means.
static const char* prompt_meaning(const char* words)
{
    for (const FacePrompt* list : {GAME_FACE.menu, GAME_FACE.game_over})
        for (const FacePrompt* prompt = list; prompt->words; ++prompt)
            if (std::strcmp(prompt->words, words) == 0)
                return prompt->meaning;
    return "";
}

const char* web_prompt_text(const uint8_t* screen)
{
    static std::string text;
    const TouchPrompt* up[MOST_PROMPTS_UP];
    int32_t count = touch_prompts_up(GAME_TOUCH, screen, up, MOST_PROMPTS_UP);
    text.clear();
    for (int32_t i = 0; i < count; ++i)
        text += std::string("prompt\t") + up[i]->key + "\t" + prompt_meaning(up[i]->words) + "\n";
    return text.c_str();
}
