/*
 * Both functions use GRANEL_VERSION, which must expand to a string literal for QStringLiteral and
 * printf.
 */
#include "common/Version.h"

#include <cstdio>
#include <cstring>

namespace common {

QString programVersion()
{
    return QStringLiteral(GRANEL_VERSION);
}

bool printVersionIfAsked(int argc, char** argv, const char* program)
{
    // Only the first argument is checked.
    if (argc < 2 || std::strcmp(argv[1], "--version") != 0)
        return false;
    std::printf("%s %s\n", program, GRANEL_VERSION);
    return true;
}

} // namespace common
