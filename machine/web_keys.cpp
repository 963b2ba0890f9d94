#include "web_keys.h"
#include "script.h"

#include <string>

uint16_t web_key_value(const char* name)
{
    if (!name || !name[0])
        return 0;
    if (!name[1])
        return script_char_key(name[0]);
    // A name is a word of small letters, looked up as a key script line
    // holding it alone.
    for (const char* c = name; *c; ++c)
        if (*c < 'a' || *c > 'z')
            return 0;
    ScriptItem item;
    std::string error;
    if (script_parse_line(name, item, error) != 1 || item.kind != SCRIPT_KEY)
        return 0;
    return item.key;
}
