#include "cli/CliCommand.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::map<std::string, CliCommand>& Registry() {
    static std::map<std::string, CliCommand> s_commands;
    return s_commands;
}

// The project sources every command accepts.
const std::vector<CliOption> kSourceOptions = {
    {"--project", 1}, {"--image", 1}, {"--rdt", 1}, {"--level", 1}};

// A word that reads as a number ("-1", "-0.5") is a value, never an option.
bool IsOptionWord(const std::string& word) {
    if (word.size() < 2 || word[0] != '-') return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return !(end != nullptr && *end == '\0');
}

const CliOption* FindOption(const std::vector<CliOption>& options, const std::string& name) {
    for (const CliOption& o : options)
        if (o.name == name) return &o;
    return nullptr;
}

} // namespace

std::string CliInvocation::Value(const std::string& name, const std::string& fallback) const {
    auto it = options.find(name);
    return it == options.end() || it->second.empty() ? fallback : it->second.back();
}

const std::vector<std::string>& CliInvocation::Values(const std::string& name) const {
    static const std::vector<std::string> s_none;
    auto it = options.find(name);
    return it == options.end() ? s_none : it->second;
}

bool RegisterCliCommand(CliCommand command) {
    std::string name = command.name;
    Registry()[name] = std::move(command);
    return true;
}

const std::map<std::string, CliCommand>& CliCommands() {
    return Registry();
}

int CliUsage(const std::string& command, const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "tarvelo-cli: %s\n", problem.c_str());
    const char* sources = "[--project FILE.tvp] [--image FILE.bin]... [--rdt FILE.rdt] [--level N]";
    auto it = Registry().find(command);
    if (it != Registry().end()) {
        const std::string args = it->second.usage.empty() ? "" : it->second.usage + " ";
        std::fprintf(stderr, "usage: tarvelo-cli %s %s%s\n", it->second.name.c_str(), args.c_str(),
                     sources);
    } else {
        std::fprintf(stderr, "usage: tarvelo-cli COMMAND [ARGS] %s\ncommands:", sources);
        for (const auto& entry : Registry())
            std::fprintf(stderr, " %s", entry.first.c_str());
        std::fprintf(stderr, "\n");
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

bool ParseCliArguments(int argc, char** argv, CliInvocation& out) {
    // Options may stand before or after the command word; their arity comes from every
    // command's table, and each one given is then checked against the command's own.
    std::vector<CliOption> known = kSourceOptions;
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
        for (int k = 0; k < opt->nValues; ++k)
            values.push_back(words[++i]);
    }
    if (out.command.empty()) {
        CliUsage("", "no command given");
        return false;
    }
    auto it = Registry().find(out.command);
    if (it == Registry().end()) {
        CliUsage("", "unknown command '" + out.command + "'");
        return false;
    }
    for (const auto& given : out.options) {
        if (!FindOption(kSourceOptions, given.first) &&
            !FindOption(it->second.options, given.first)) {
            CliUsage(out.command, "option '" + given.first + "' does not apply here");
            return false;
        }
    }
    return true;
}
