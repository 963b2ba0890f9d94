// The documents' tables of settings are the one table's rendering: the
// README, the reference (docs/), the machine's README and both man pages list each
// setting with the meaning, the default and the values the machine's own
// refusals give, and name no MG_ variable that is no setting. Run with
// SETTINGS_DOC_WRITE=1 to write the tables into the documents afresh.
#include "setting_docs.h"
#include "setting_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct Document {
    const char* path;  // from the source folder
    bool roff;         // a man page, else Markdown
    bool lists_all;    // holds the whole table
};

const Document DOCUMENTS[] = {
    {"README.md", false, true},
    {"docs/headless.md", false, true},
    {"docs/window.md", false, false},
    {"machine/README.md", false, true},
    {"packaging/man/pokuro.6.in", true, true},
    {"packaging/man/zunbo.6.in", true, true},
};

std::string text_of(const std::string& path)
{
    std::ifstream in(std::string(SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `code` as roff shows it, bold, and hyphens as hyphens.
std::string roff_of(const std::string& text)
{
    std::string out;
    bool code = false;
    for (char c : text) {
        if (c == '`')
            out += (code = !code) ? "\\fB" : "\\fR";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

const SettingDoc* setting_doc(const std::string& name)
{
    for (const SettingDoc* row = SETTING_DOCS; row->name; ++row)
        if (name == row->name)
            return row;
    return nullptr;
}

std::string row_text(const SettingDoc& row, bool roff)
{
    std::string setting = std::string(row.name) + "=" + row.value;
    if (roff)
        return ".TP\n.B " + setting + "\n" + roff_of(row.meaning) + ".\nUnset: " + roff_of(row.unset) +
               ". Takes " + roff_of(row.takes) + ".\n";
    return "| `" + setting + "` | " + row.meaning + " | " + row.unset + " | " + row.takes + " |\n";
}

// The rows named ("all": every one), as the document writes them.
std::string table_of(const std::string& names, bool roff)
{
    std::string out = roff ? "" : "| variable | meaning | unset | takes |\n|---|---|---|---|\n";
    if (names == "all") {
        for (const SettingDoc* row = SETTING_DOCS; row->name; ++row)
            out += row_text(*row, roff);
        return out;
    }
    std::istringstream wanted(names);
    std::string name;
    while (wanted >> name) {
        const SettingDoc* row = setting_doc(name);
        out += row ? row_text(*row, roff) : "no setting " + name + "\n";
    }
    return out;
}

struct Block {
    std::string names;
    size_t from, to;  // the table's text between its marks
};

std::vector<Block> blocks_of(const std::string& text, bool roff)
{
    const std::string open = roff ? ".\\\" settings: " : "<!-- settings: ";
    const std::string close_open = roff ? "\n" : " -->\n";
    const std::string end = roff ? ".\\\" settings end\n" : "<!-- settings end -->\n";
    std::vector<Block> blocks;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        size_t names_end = text.find(close_open, at);
        size_t stop = text.find(end, at);
        if (names_end == std::string::npos || stop == std::string::npos)
            break;
        size_t from = names_end + close_open.size();
        blocks.push_back({text.substr(at + open.size(), names_end - at - open.size()), from, stop});
    }
    return blocks;
}

TEST(SettingsDoc, EachDocumentsTableIsTheTablesRendering)
{
    bool write = std::getenv("SETTINGS_DOC_WRITE") != nullptr;
    for (const Document& doc : DOCUMENTS) {
        std::string text = text_of(doc.path);
        std::vector<Block> blocks = blocks_of(text, doc.roff);
        EXPECT_FALSE(blocks.empty()) << doc.path << " has no table of settings";
        bool all = false;
        for (size_t i = blocks.size(); i-- > 0;) {
            const Block& block = blocks[i];
            std::string expected = table_of(block.names, doc.roff);
            all = all || block.names == "all";
            if (write)
                text.replace(block.from, block.to - block.from, expected);
            else
                EXPECT_EQ(text.substr(block.from, block.to - block.from), expected)
                    << doc.path << ": the table of " << block.names;
        }
        EXPECT_EQ(all, doc.lists_all) << doc.path << ": the whole table";
        if (write)
            std::ofstream(std::string(SOURCE_DIR) + "/" + doc.path) << text;
    }
}

// The MG_ names a text holds: MG_ and the capitals and underscores after it.
std::vector<std::string> variables_in(const std::string& text)
{
    std::vector<std::string> names;
    for (size_t at = text.find("MG_"); at != std::string::npos; at = text.find("MG_", at + 1)) {
        size_t end = at + 3;
        while (end < text.size() && ((text[end] >= 'A' && text[end] <= 'Z') || text[end] == '_'))
            ++end;
        if (end > at + 3)  // "MG_" alone names the prefix, no variable
            names.push_back(text.substr(at, end - at));
    }
    return names;
}

// A name that is no setting in a document is a stale one or a typo (the
// tests' own MG_TEST_ variables aside: no player's program reads them).
TEST(SettingsDoc, TheDocumentsNameNoVariableThatIsNoSetting)
{
    std::vector<std::string> paths;
    for (const Document& doc : DOCUMENTS)
        paths.push_back(doc.path);
    for (const std::string& path : paths)
        for (const std::string& name : variables_in(text_of(path)))
            if (name.rfind("MG_TEST_", 0) != 0) {
                EXPECT_NE(setting_row(name.c_str()), nullptr) << path << " names " << name;
            }
}

}  // namespace
