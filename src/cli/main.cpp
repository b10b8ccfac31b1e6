#include "cli/CliCommand.h"

#include <cstdio>

int main(int argc, char** argv) {
    CliInvocation invocation;
    if (!ParseCliArguments(argc, argv, invocation)) return kExitUsage;
    const int rc = RunCliInvocation(invocation);
    // Printed lines that never reached their file (a full disk, a closed pipe) are a
    // failure the script must see.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return rc != kExitOk ? rc : CliInputError("the standard output cannot be written");
    return rc;
}
