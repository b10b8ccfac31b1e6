#include "cli/CliCommand.h"

int main(int argc, char** argv) {
    CliInvocation invocation;
    if (!ParseCliArguments(argc, argv, invocation)) return kExitUsage;
    return CliCommands().at(invocation.command).run(invocation);
}
