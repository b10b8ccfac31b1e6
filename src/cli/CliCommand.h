#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

enum CliExit { kExitOk = 0, kExitUsage = 1, kExitInput = 2, kExitEmulator = 3 };

// One parsed command line: the command word, its positional words and its options.
struct CliInvocation {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> options; // every value, in order

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    // The last value given for an option, or fallback.
    std::string Value(const std::string& name, const std::string& fallback = {}) const;
    const std::vector<std::string>& Values(const std::string& name) const;
};

struct CliOption {
    std::string name;        // "--labels", "-o"
    int nValues;             // how many words follow it
    std::string values = {}; // what follows, as the help shows it: "OUT.bin", "START END"
    std::string help = {};   // one line for `help COMMAND`
};

// An exit code whose meaning for one command differs from, or adds to, the common ones.
struct CliExitNote {
    int code;
    std::string text;
};

struct CliCommand {
    std::string name;
    std::string usage; // the argument part of the usage line
    std::vector<CliOption> options;
    std::function<int(const CliInvocation&)> run;
    std::string summary;     // what it does, in a few words, for the list of commands
    std::string description; // paragraphs (separated by an empty line) for `help COMMAND`
    std::vector<CliExitNote> exits = {};
    bool bSources = true; // reads the project sources
};

// Commands register themselves from their own files at start-up.
bool RegisterCliCommand(CliCommand command);
const std::map<std::string, CliCommand>& CliCommands();

// --project, --image, --rdt and --level, which every command that reads a project takes.
const std::vector<CliOption>& CliSourceOptions();

// Prints "usage: tarvelo-cli ..." for the command (or all commands) on stderr; returns 1.
int CliUsage(const std::string& command, const std::string& problem);
// Prints one line on stderr; returns 2.
int CliInputError(const std::string& text);
// An output that could not be written: "Unable to write file PATH: reason"; returns 2.
int CliWriteError(const std::string& strReason);

// Parses argv; returns false (after printing the usage) on a usage error. --help, -h and
// --version are accepted with any command, or none.
bool ParseCliArguments(int argc, char** argv, CliInvocation& out);

// Runs the parsed command line: the help or version it asks for, else its command.
int RunCliInvocation(const CliInvocation& invocation);

// The program's help text (command empty), or one command's; empty for an unknown command.
std::string CliHelpText(const std::string& command);
// "tarvelo-cli VERSION".
std::string CliVersionText();
