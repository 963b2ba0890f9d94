/*
 * Finds, offers and replays an unfinished game, or sets up the keeping of a new one. resume_open
 * comes first, as it sets the path, descriptor and began lines the later calls rely on. resume_ask
 * gets the answer to an offer; resume_carry_on or resume_begin_new then hands the descriptor to
 * the resume file's code and switches the recorder on. During a replay the recorder is held, until
 * replayed lets it go.
 */
#include "resume.h"

#include "frontend.h"
#include "keyboard.h"
#include "open_frontend.h"
#include "pace.h"
#include "pc_keys.h"
#include "power.h"
#include "record.h"
#include "report.h"
#include "resume_began.h"
#include "resume_file.h"
#include "script.h"
#include "script_run.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const char OFFER_TEXT[] = "A game was left unfinished: Enter carries it on, Esc starts anew";
const char HOLD_TEXT[] = "Back where it was left: the next key plays on";
const uint64_t LOOK_NS = 500000000ull;  // a wait for the player's answer looks at signals this often
const off_t TAIL_LOOK = 8192;           // past any whole line: a longer last line is damage
const int32_t BEGAN_LINES_MOST = 64;

// Stays -1 when no file was there at start. The open descriptor also carries the lock, so it is
// kept even when the game found is turned down.
static int fd = -1;
static std::string path;
static off_t whole_end = 0;
static std::vector<std::string> began;  // this run's "# began with" lines, taken once at start

// The end of the file's whole lines: a line a power cut tore is left out.
static bool find_whole_end(off_t size)
{
    off_t from = size > TAIL_LOOK ? size - TAIL_LOOK : 0;
    std::vector<char> tail(static_cast<size_t>(size - from));
    if (pread(fd, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size()))
        return false;
    // Searches backwards for the last newline. In a file of 10000 bytes the tail starts at 1808; a
    // last newline at tail index 8100 gives at = 8101 and a whole_end of 9909, just past it.
    for (size_t at = tail.size(); at > 0; --at)
        if (tail[at - 1] == '\n') {
            whole_end = from + static_cast<off_t>(at);
            return true;
        }
    // With no newline in the tail, a file read from its start is one torn line and keeps nothing;
    // a longer file counts as damaged.
    whole_end = 0;
    return from == 0;
}

// The "# began with" lines among the first lines of the file.
static std::vector<std::string> began_lines()
{
    std::vector<std::string> lines;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return lines;
    // The two extra bytes are for the newline and the terminating zero.
    char line[SCRIPT_LINE_MAX + 2];
    for (int32_t read = 0; read < BEGAN_LINES_MOST && std::fgets(line, sizeof line, file); ++read) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (text.compare(0, sizeof BEGAN_LEAD - 1, BEGAN_LEAD) == 0)
            lines.push_back(text);
    }
    std::fclose(file);
    return lines;
}

static void not_carried_on(const std::string& why)
{
    machine_report(("the game left unfinished is not carried on: " + why).c_str());
}

// Keys and waits only, with its clock and pair mode, and a key at least.
static bool check_keys(ResumeFound& found)
{
    ScriptSource source;
    std::string error;
    if (!script_open(path.c_str(), source, error)) {
        not_carried_on(error);
        return false;
    }
    bool keys = false, other = false;
    ScriptItem item;
    // Reads to the end even after a key is found, since a dump or switching-off item further on
    // also rules the file out.
    while (script_next(source, item, error) > 0) {
        keys = keys || item.kind == SCRIPT_KEY;
        other = other || item.kind == SCRIPT_DUMP || item.kind == SCRIPT_OFF;
    }
    found.clock = source.settings.clock;
    found.pairs = source.settings.pairs;
    bool settings = source.settings.clock_given && source.settings.pairs_given;
    script_close(source);
    if (other || !settings)
        not_carried_on(path + " is damaged");
    // A file with its settings but no key is turned down without a message: nothing was played.
    return keys && !other && settings;
}

static bool check(ResumeFound& found)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size == 0)
        return false;
    // The torn end is cut off before began_lines and check_keys open the file again by its path,
    // so both meet whole lines only.
    if (!find_whole_end(info.st_size) || ftruncate(fd, whole_end) != 0) {
        not_carried_on(path + " is damaged");
        return false;
    }
    std::string differs = resume_began_differs(began_lines(), began);
    if (!differs.empty()) {
        not_carried_on(differs);
        return false;
    }
    return check_keys(found);
}

std::string resume_file_name()
{
    return std::string(program_invocation_short_name) + ".resume";
}

bool resume_open(int argc, char** argv, ResumeFound& found)
{
    found = {false, 0, true};
    path = resume_file_name();
    std::string why;
    // A missing file is no failure: it gives -1 with why empty, the game can still be kept, and
    // the file is made when the first line is played.
    fd = resume_file_open(path, false, why);
    if (!why.empty()) {
        machine_report((path + ": " + why + "; this game is not kept").c_str());
        return false;
    }
    // Taken before check, which compares them with the file's; resume_begin_new writes the same
    // lines later.
    began = resume_began_lines(argc, argv);
    found.offered = fd >= 0 && check(found);
    return true;
}

// Returns whether the key is an answer at all, and puts the answer in carry_on: Enter gives true
// and true, Esc true and false, and after other keys the callers ask again.
static bool answer_of(uint16_t key, bool& carry_on)
{
    carry_on = key == pc_key_of_name("enter");
    return carry_on || key == pc_key_of_name("esc");
}

static bool ask_script()
{
    uint16_t key = 0;
    bool carry_on = false;
    do {
        script_run_next_key(&key);
        script_run_key_taken();
    } while (!answer_of(key, carry_on));
    return carry_on;
}

// Waits until a key is in the buffer, sleeping between looks.
static void wait_for_key(const Frontend* frontend)
{
    uint16_t key = 0;
    for (;;) {
        frontend->pump();
        power_off_if_signalled();
        if (keyboard_front(&key))
            return;
        frontend->wait_until(machine_now() + LOOK_NS);
    }
}

static bool ask_player()
{
    frontend_open_once();
    const Frontend* frontend = machine_frontend();
    // A frontend that cannot hold a line over the picture cannot put the question, which counts as
    // Esc.
    if (!frontend->hold_line)
        return false;
    frontend->hold_line(OFFER_TEXT, pc_key_of_name("enter"));
    uint16_t key = 0;
    bool carry_on = false;
    do {
        wait_for_key(frontend);
        keyboard_front(&key);
        keyboard_drop_front();
    } while (!answer_of(key, carry_on));
    frontend->hold_line(nullptr, 0);
    machine_reset_pace();
    return carry_on;
}

bool resume_ask()
{
    return script_running() ? ask_script() : ask_player();
}

// Back where it was left: from now on the game is kept again, at the pace,
// and a player's first key is waited for with the machine paused.
static void replayed()
{
    record_hold_game(false);
    pace_replay(false);
    const Frontend* frontend = machine_frontend();
    // A script still running brings its own next key, so there is no player to wait for.
    if (script_running() || !frontend || !frontend->hold_line)
        return;
    frontend->hold_line(HOLD_TEXT, 0);
    // The key is not dropped here, unlike in ask_player: it is the game's to read as the first one
    // played on.
    wait_for_key(frontend);
    frontend->hold_line(nullptr, 0);
    machine_reset_pace();
}

void resume_carry_on(uint64_t tick_peeks)
{
    resume_file_keep(fd, path, whole_end);
    record_keep_game(tick_peeks);
    // The replayed keys are in the file already and would be written a second time without the
    // hold.
    record_hold_game(true);
    script_run_lead(path.c_str(), replayed);
    pace_replay(true);
}

void resume_begin_new(uint32_t clock, bool pairs, uint64_t tick_peeks)
{
    // The header's three lines come first, which leaves 61 of the 64 lines began_lines looks at
    // for these.
    std::vector<std::string> lines = record_header(clock, pairs);
    lines.insert(lines.end(), began.begin(), began.end());
    resume_file_begin(fd, path, lines);
    record_keep_game(tick_peeks);
}

void resume_program_returned()
{
    // Reached only by the program's own return; a run that ends otherwise leaves its file to be
    // offered at the next start.
    resume_file_remove();
}
