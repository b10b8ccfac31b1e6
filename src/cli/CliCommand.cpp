/*
 * Keeps the table of commands and turns argv into a checked CliInvocation. Commands enter the
 * table through RegisterCliCommand, and this has to be finished before ParseCliArguments runs,
 * because the parser learns from the whole table how many words follow each option. Parsing first
 * collects words and option values, then checks the command and whether each option applies to it.
 * The error helpers print on stderr and return the exit code, so a command can end with "return
 * CliInputError(...)".
 */
#include "cli/CliCommand.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The map lives inside the function so that it is built on the first call: registrations run in
// static initialisers of different files, whose order is not fixed. Being a std::map, it also
// lists the commands sorted by name.
std::map<std::string, CliCommand>& Registry() {
    static std::map<std::string, CliCommand> s_commands;
    return s_commands;
}

// The project sources every command that reads a project accepts.
const std::vector<CliOption> kSourceOptions = {
    {"--project", 1, "FILE.tvp", "open a project file: its images, then its definition"},
    {"--image", 1, "FILE.bin",
     "load a memory image into the next free slot (repeatable, up to 8; slot 1 is the working "
     "image)"},
    {"--rdt", 1, "FILE.rdt", "load a definition after all images"},
    {"--level", 1, "N",
     "the user level 0 to 3 that list shows (default: the desktop program's setting, else 1)"}};

// Accepted with any command or none; they answer instead of running it.
const std::vector<CliOption> kAnswerOptions = {{"--help", 0}, {"-h", 0}, {"--version", 0}};

// A word that reads as a number ("-1", "-0.5") is a value, never an option.
bool IsOptionWord(const std::string& word) {
    // An empty word or a lone "-" is no option and passes as a command, argument or value.
    if (word.size() < 2 || word[0] != '-') return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use: for "-0.5" that is the terminator, so the
    // word is a value; for "-o" or "-1x" something is left over, so it is an option.
    return !(end != nullptr && *end == '\0');
}

// The pointer leads into the given vector and holds only until that vector grows.
const CliOption* FindOption(const std::vector<CliOption>& options, const std::string& name) {
    for (const CliOption& o : options)
        if (o.name == name) return &o;
    return nullptr;
}

} // namespace

std::string CliInvocation::Value(const std::string& name, const std::string& fallback) const {
    auto it = options.find(name);
    // A flag given without values is stored as one empty string, so it yields "" here and not the
    // fallback.
    return it == options.end() || it->second.empty() ? fallback : it->second.back();
}

const std::vector<std::string>& CliInvocation::Values(const std::string& name) const {
    // Static, because the caller receives a reference that must outlive the call.
    static const std::vector<std::string> s_none;
    auto it = options.find(name);
    return it == options.end() ? s_none : it->second;
}

bool RegisterCliCommand(CliCommand command) {
    std::string name = command.name;
    // A second command of the same name replaces the first. The constant true lets a
    // namespace-scope variable be initialised with the call.
    Registry()[name] = std::move(command);
    return true;
}

const std::map<std::string, CliCommand>& CliCommands() {
    return Registry();
}

const std::vector<CliOption>& CliSourceOptions() {
    // This vector is built with this file's other statics, so unlike Registry() it must not be
    // used from another file's static initialiser.
    return kSourceOptions;
}

int CliUsage(const std::string& command, const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "tarvelo-cli: %s\n", problem.c_str());
    const char* sources = "[--project FILE.tvp] [--image FILE.bin]... [--rdt FILE.rdt] [--level N]";
    // An empty or unregistered name gets the general usage with the list of commands.
    auto it = Registry().find(command);
    if (it != Registry().end()) {
        const CliCommand& c = it->second;
        std::string line = "usage: tarvelo-cli " + c.name;
        if (!c.usage.empty()) line += " " + c.usage;
        if (c.bSources) line += std::string(" ") + sources;
        std::fprintf(stderr, "%s\n(\"tarvelo-cli help %s\" describes it)\n", line.c_str(),
                     c.name.c_str());
    } else {
        std::fprintf(stderr, "usage: tarvelo-cli COMMAND [ARGS] %s\ncommands:", sources);
        for (const auto& entry : Registry())
            std::fprintf(stderr, " %s", entry.first.c_str());
        std::fprintf(stderr, "\n(\"tarvelo-cli --help\" describes them)\n");
    }
    return kExitUsage;
}

int CliInputError(const std::string& text) {
    std::fprintf(stderr, "tarvelo-cli: %s\n", text.c_str());
    return kExitInput;
}

int CliWriteError(const std::string& strReason) {
    return CliInputError("Unable to write file " + strReason);
}

// Expects a fresh out, since a command or option already in it counts as given; after false it may
// be partly filled.
bool ParseCliArguments(int argc, char** argv, CliInvocation& out) {
    // Options may stand before or after the command word; their arity comes from every
    // command's table, and each one given is then checked against the command's own.
    std::vector<CliOption> known = kSourceOptions;
    known.insert(known.end(), kAnswerOptions.begin(), kAnswerOptions.end());
    // The first entry found for a name decides its arity here, so commands that share an option
    // name must agree on nValues.
    for (const auto& entry : Registry())
        for (const CliOption& o : entry.second.options)
            if (!FindOption(known, o.name)) known.push_back(o);

    std::vector<std::string> words(argv + 1, argv + argc);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (!IsOptionWord(w)) {
            if (out.command.empty())
                out.command = w;
            else
                out.positional.push_back(w);
            continue;
        }
        const CliOption* opt = FindOption(known, w);
        if (!opt) {
            CliUsage(out.command, "unknown option '" + w + "'");
            return false;
        }
        // Only --image may be repeated: a second --rdt or -o would otherwise silently
        // replace the first, and a script would never learn which one counted.
        if (out.options.count(w) != 0 && w != "--image") {
            CliUsage(out.command, "option '" + w + "' given more than once");
            return false;
        }
        // An option's values never are options themselves ("--range 0x10 -o x" lacks END).
        bool bComplete = i + opt->nValues < words.size();
        // Testing bComplete first keeps the index in range: with --rdt as the last of three words,
        // 2 + 1 < 3 is false and words[3] is not touched.
        for (int k = 1; bComplete && k <= opt->nValues; ++k)
            bComplete = !IsOptionWord(words[i + k]);
        if (!bComplete) {
            CliUsage(out.command,
                     "option '" + w + "' needs " +
                         (opt->nValues == 1 ? std::string("a value")
                                            : std::to_string(opt->nValues) + " values"));
            return false;
        }
        std::vector<std::string>& values = out.options[w];
        if (opt->nValues == 0) values.push_back("");
        // Advancing i here keeps the values from being read again as positional words.
        for (int k = 0; k < opt->nValues; ++k)
            values.push_back(words[++i]);
    }
    const bool bHelp = out.Has("--help") || out.Has("-h");
    // The version needs no valid command, but help for a named command goes on to check that the
    // command exists.
    if (out.Has("--version") || (bHelp && out.command.empty())) return true;
    if (out.command.empty()) {
        CliUsage("", "no command given");
        return false;
    }
    auto it = Registry().find(out.command);
    if (it == Registry().end()) {
        CliUsage("", "unknown command '" + out.command + "'");
        return false;
    }
    // Returns before the check below, so help is given even beside options that do not belong to
    // the command.
    if (bHelp) return true;
    for (const auto& given : out.options) {
        if (!(it->second.bSources && FindOption(kSourceOptions, given.first)) &&
            !FindOption(it->second.options, given.first)) {
            CliUsage(out.command, "option '" + given.first + "' does not apply here");
            return false;
        }
    }
    return true;
}
