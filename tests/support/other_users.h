// Runs a program as another user than the tests' own, for the tests of
// folders that several users share: only root can, through setpriv.
#pragma once
#include "run_program.h"

#include <sys/types.h>

// Users no account has, so a file they own is nobody's but the test's doing.
const uid_t PLAYER_UID = 54321;
const uid_t STRANGER_UID = 54322;
const uid_t NOBODY_UID = 65534;

// Whether runs as another user can be had here (root, with setpriv).
bool other_users_work();

// The request made to run its program as uid (and its group of that
// number, no other groups); its keys, folder and variables stay as they are.
void run_as_user(RunRequest& request, uid_t uid);

// The request made to run its program as root without the rights that pass
// over files' modes, so that a folder's mode binds it as it binds a player,
// wherever the build is (in a home that only root may enter too).
void run_bound_by_modes(RunRequest& request);
