// The program's entry. A program on the machine has its own main compiled
// as game_main (-Dmain=game_main on that one file); this main starts the
// machine around it, in this order.
#include "data_folder.h"
#include "program_end.h"
#include "resume.h"
#include "say.h"
#include "settings.h"
#include "start.h"

#include <cstdlib>
#include <string>

int game_main(int argc, char** argv);

#ifdef __EMSCRIPTEN__
void wasm_program_start();
#endif

int main(int argc, char** argv)
{
#ifdef __EMSCRIPTEN__
    wasm_program_start();  // what the wasm C library leaves unlike a native process
#endif
    MachineSettings settings = {};
    settings_read(settings);  // every MG_ variable, checked; a bad one ends the run here
    std::string error;
    if (!data_folder_enter(settings.data_folder, error))
        refuse_run(error.c_str());
    machine_start(settings, argc,
                  argv);  // the frontend opens at the first peek, or to offer a game left unfinished
    int status = game_main(argc, argv);
    resume_program_returned();  // left by its own quit: nothing to carry on
    program_end(status);  // what happened that the player does not see: in the game's folder, or why a
                          // start failed
#ifdef __EMSCRIPTEN__
    exit(
        status);  // a main that slept returns into the browser's event loop, where a return ends nothing
#endif
    return status;  // and exit switches the machine off: the screen dump, the frontend closed
}
