// The machine's start-up: settings read, the key script loaded, the frontend
// chosen. Run when the machine is switched on, before the program's own code.
#pragma once

void machine_start();
