// The version of the programs, one number for granel, modreport, granelctl and the package
// (CMake's project version).
#pragma once

#include <QString>

namespace common {

// "12.2.8".
QString programVersion();

// When the first argument is --version: prints "<program> <version>" to standard output and
// returns true (the program then ends without opening a window).
bool printVersionIfAsked(int argc, char** argv, const char* program);

} // namespace common
