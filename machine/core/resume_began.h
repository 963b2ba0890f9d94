// What a game in progress began with, kept in its file as comment lines: the
// program's arguments and the files that decide its picture (those that ship
// with it, in the game's folder, and any an argument names), each by its
// checksum. A game is carried on only with the same.
#pragma once
#include <string>
#include <vector>

const char BEGAN_LEAD[] = "# began with ";

// The lines for this run: "# began with arguments SUM", then "# began with
// NAME SUM" a file.
std::vector<std::string> resume_began_lines(int argc, char** argv);

// Why a game that began with kept (its lines, in order) cannot be carried
// on in a run that begins with now (this run's lines), in words; empty when
// it can.
std::string resume_began_differs(const std::vector<std::string>& kept,
                                 const std::vector<std::string>& now);
