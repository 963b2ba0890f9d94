// A records file that a game could not save is said to the player.
#pragma once

// From here on, each failed save of a records file says "score file NAME:
// REASON" through machine_report.
void save_report_install();
