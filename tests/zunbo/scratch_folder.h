// Fresh working folders for the tests, removed when the test program ends.
#pragma once
#include <string>

std::string scratch_folder();
