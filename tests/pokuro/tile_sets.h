// The tile files built for pokuro, the default set first.
#pragma once
#include <string>
#include <vector>

inline std::vector<std::string> built_tile_sets()
{
    std::vector<std::string> files;
    std::string all = TILE_SET_FILES;
    for (size_t start = 0; start <= all.size();) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos)
            comma = all.size();
        files.push_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    return files;
}

// "dice" for ".../dice.bf4"
inline std::string tile_set_name(const std::string& file)
{
    size_t slash = file.rfind('/');
    std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
    return base.substr(0, base.rfind('.'));
}
