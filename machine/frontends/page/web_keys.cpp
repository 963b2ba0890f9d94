#include "web_keys.h"
#include "pc_keys.h"

uint16_t web_key_value(const char* name)
{
    if (!name || !name[0])
        return 0;
    if (!name[1])
        return pc_key_of_char(name[0]);
    // A name is a word of small letters.
    for (const char* c = name; *c; ++c)
        if (*c < 'a' || *c > 'z')
            return 0;
    return pc_key_of_name(name);
}
