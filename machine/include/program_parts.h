// What a program brings the machine beside its code, each defined in the
// program's own folder; the machine's defaults are no files and no words.
#pragma once

// The files that ship with the program, by bare name, ended by a null: the
// machine gives the game's folder those it lacks. The build writes the list.
extern const char* const PROGRAM_SHIPPED_FILES[];

// Called once the program's main has returned, with its status, when the
// machine ran it in the game's own folder, away from where it was started:
// it may say on standard error, in plain words, why a start failed. What the
// program itself wrote stays as it is.
void program_explain_end(int status);
