// The help texts of tarvelo-cli, built from the command table: the program's (--help, help),
// one command's (help COMMAND, COMMAND --help) and the version line. The manual page is
// made from the same texts, so they follow one layout: a usage block, paragraphs, and
// sections headed "name:" whose lines are "  TERM  text" with continuations indented.

#include "cli/CliCommand.h"

#include <algorithm>
#include <cstdio>

#ifndef TARVELO_VERSION
#error "TARVELO_VERSION must name the program's version"
#endif

namespace {

// Columns are counted in bytes, so a non-ASCII character in a help text would make its line break
// early.
constexpr size_t kWidth = 79;
constexpr size_t kLongTerm = 20; // a longer term has its text on the next line
constexpr size_t kUsageIndent = 11;

// The input error must stay last: AppendExitCodes removes it with pop_back.
const std::vector<CliExitNote> kCommonExits = {
    {0, "done"},
    {1, "usage error: an unknown command or option, or a missing argument; a usage line goes "
        "to stderr"},
    {2, "input error: a file that cannot be read or written, an item that does not exist, or "
        "one of the program's own messages (\"No memory loaded\", \"Reference memory does not "
        "exist\", ...); one line on stderr names the file or quotes the message"},
};

// The words of text; with bGroups, a bracketed group of a usage line is one word.
std::vector<std::string> SplitWords(const std::string& text, bool bGroups) {
    // Only ' ' separates words. A single line break inside a text would stay within its word and
    // upset the column count of AppendFilled.
    std::vector<std::string> words;
    std::string word;
    int nDepth = 0;
    for (char ch : text) {
        // With bGroups, "help [--image FILE.bin]... x" gives "help", "[--image FILE.bin]..." and
        // "x": the blank inside the brackets is met at depth 1 and kept, and the dots after the
        // bracket still join the word.
        if (bGroups && ch == '[') ++nDepth;
        // A stray ']' leaves the depth at 0; a negative depth would stop blanks from separating
        // words.
        if (bGroups && ch == ']' && nDepth > 0) --nDepth;
        if (ch == ' ' && nDepth == 0) {
            // Runs of blanks leave word empty and must not produce empty words.
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    // The last word has no blank after it to store it.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Words filled into lines of at most kWidth columns, the later lines starting at indent
// (the first at column nFirst, already written by the caller).
void AppendFilled(std::string& out, const std::vector<std::string>& words, size_t indent,
                  size_t nFirst) {
    size_t column = nFirst;
    bool bLineStart = true;
    for (const std::string& word : words) {
        // The 1 is the blank before the word. At column 75 a word of 3 ends exactly at 79 and
        // stays, while one of 4 would reach 80 and wraps. The first word of a line is written
        // whatever its length, so an overlong word sticks out and is not preceded by an empty
        // line.
        if (!bLineStart && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            bLineStart = true;
        }
        if (!bLineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        bLineStart = false;
    }
    // Written even when there are no words, so a term with an empty text still ends its line.
    out += '\n';
}

// Splits at every blank, brackets or not; only usage lines keep their groups whole.
void AppendFilled(std::string& out, const std::string& text, size_t indent, size_t nFirst) {
    AppendFilled(out, SplitWords(text, false), indent, nFirst);
}

void AppendParagraphs(std::string& out, const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        // The last paragraph has no separator, so end becomes the text's size and start then
        // passes it, which ends the loop. An empty text adds nothing, not even the blank line.
        size_t end = text.find("\n\n", start);
        if (end == std::string::npos) end = text.size();
        out += '\n';
        AppendFilled(out, text.substr(start, end - start), 0, 0);
        start = end + 2;
    }
}

struct HelpItem {
    std::string term;
    std::string text;
};

// A section "heading:" of "  TERM  text" lines: the texts start in one column after the
// terms, a text beside a long term on the next line.
void AppendSection(std::string& out, const std::string& heading,
                   const std::vector<HelpItem>& items) {
    // A first pass finds the text column: 2 for the indent, the longest term that is not over
    // kLongTerm, and 2 blanks. For "--help, -h" (10) and "--version" (9) it is 14, so they are
    // followed by 2 and 3 blanks. Longer terms are left out of this, or one of them would push
    // every text to the right.
    size_t column = 0;
    for (const HelpItem& item : items)
        if (item.term.size() <= kLongTerm) column = std::max(column, 2 + item.term.size() + 2);
    out += "\n" + heading + ":\n";
    for (const HelpItem& item : items) {
        out += "  " + item.term;
        // For a short term column is at least its size plus 4, so the unsigned subtraction below
        // cannot wrap around.
        if (item.term.size() > kLongTerm)
            out += "\n" + std::string(column, ' ');
        else
            out += std::string(column - 2 - item.term.size(), ' ');
        // Passing column twice lines up the continuation lines with the first line of the text,
        // which already stands there.
        AppendFilled(out, item.text, column, column);
    }
}

std::string OptionTerm(const CliOption& o) {
    return o.values.empty() ? o.name : o.name + " " + o.values;
}

// The common exit codes (without the input error when no input is read), with the notes.
void AppendExitCodes(std::string& out, const std::vector<CliExitNote>& notes, bool bInput) {
    // Works on a copy, so the notes of one command do not reach the help of another.
    std::vector<CliExitNote> exits = kCommonExits;
    // Relies on the order of kCommonExits. A command without project sources that can still fail
    // on input has to list code 2 in its own exits, and it is then appended again below.
    if (!bInput) exits.pop_back();
    for (const CliExitNote& note : notes) {
        // A note for a code already listed replaces its text in place; a new code goes to the end,
        // without sorting.
        auto it = std::find_if(exits.begin(), exits.end(),
                               [&](const CliExitNote& e) { return e.code == note.code; });
        if (it != exits.end())
            it->text = note.text;
        else
            exits.push_back(note);
    }
    std::vector<HelpItem> items;
    for (const CliExitNote& e : exits)
        items.push_back({std::to_string(e.code), e.text});
    AppendSection(out, "exit codes", items);
}

std::vector<HelpItem> OptionItems(const std::vector<CliOption>& options) {
    std::vector<HelpItem> items;
    for (const CliOption& o : options)
        items.push_back({OptionTerm(o), o.help});
    return items;
}

// "usage: " and the command line, filled; continuation lines indented deeper than the
// "       " of a second form.
void AppendUsage(std::string& out, const std::string& prefix, const std::string& line) {
    out += prefix;
    // The prefix is already in out, so its size is the starting column. Grouping keeps an option
    // and its value on the same line.
    AppendFilled(out, SplitWords(line, true), kUsageIndent, prefix.size());
}

// Reads the command table when called, so it must not run before all commands are registered.
std::string ProgramHelp() {
    std::string out;
    AppendUsage(out, "usage: ", "tarvelo-cli COMMAND [ARGUMENTS] [OPTIONS] [SOURCES]");
    // Seven blanks, as wide as "usage: ", align the further forms with the first.
    AppendUsage(out, "       ", "tarvelo-cli help [COMMAND]");
    AppendUsage(out, "       ", "tarvelo-cli --help | --version");
    AppendParagraphs(out, "Runs one command of the Tarvelo calibration editor without a window, "
                          "for scripts: it loads the project sources, runs the same operations "
                          "as the desktop program's menus and prints the result.");
    AppendParagraphs(out, "Options may stand before or after the command word. No command leaves "
                          "a half-written output file behind: every output is written to a "
                          "temporary file beside it and renamed into place when complete. Run "
                          "\"tarvelo-cli help COMMAND\" for one command's arguments, options and "
                          "exit codes.");
    std::vector<HelpItem> commands;
    for (const auto& entry : CliCommands())
        commands.push_back({entry.first, entry.second.summary});
    AppendSection(out, "commands", commands);
    AppendSection(out, "sources", OptionItems(CliSourceOptions()));
    AppendParagraphs(out, "They take effect in this order whatever their place on the command "
                          "line: the project, then the images in the order given, then the "
                          "definition. A source that cannot be read is an input error.");
    AppendSection(out, "options",
                  {{"--help, -h", "describe the program, or the command given with it"},
                   {"--version", "print the program's name and version"}});
    std::vector<CliExitNote> extra;
    for (const auto& entry : CliCommands())
        for (const CliExitNote& note : entry.second.exits)
            if (note.code > kExitInput)
                extra.push_back({note.code, entry.first + ": " + note.text});
    AppendExitCodes(out, extra, true);
    return out;
}

std::string CommandHelp(const CliCommand& c) {
    std::string line = "tarvelo-cli " + c.name;
    if (!c.usage.empty()) line += " " + c.usage;
    if (c.bSources) line += " [SOURCES]";
    std::string out;
    AppendUsage(out, "usage: ", line);
    // An empty description leaves no gap between the usage and the next section.
    AppendParagraphs(out, c.description);
    if (!c.options.empty()) AppendSection(out, "options", OptionItems(c.options));
    if (c.bSources)
        AppendParagraphs(out, "SOURCES are --project FILE.tvp, --image FILE.bin (repeatable, up "
                              "to 8), --rdt FILE.rdt and --level N; see \"tarvelo-cli --help\".");
    // bSources decides whether the common input error is listed: the help command, which reads no
    // project, shows only codes 0 and 1.
    AppendExitCodes(out, c.exits, c.bSources);
    return out;
}

int RunHelp(const CliInvocation& invocation) {
    if (invocation.positional.size() > 1) return CliUsage("help", "help takes one COMMAND");
    const std::string command = invocation.positional.empty() ? "" : invocation.positional[0];
    // The text of a known command is never empty, as it starts with the usage line, so empty can
    // stand for an unknown name.
    const std::string text = CliHelpText(command);
    if (text.empty()) return CliUsage("", "unknown command '" + command + "'");
    std::fputs(text.c_str(), stdout);
    return kExitOk;
}

// The variable exists for the side effect of its initialiser, which enters the command before main
// starts. The designated initialisers must keep the order in which CliCommand declares its fields.
const bool s_registered = RegisterCliCommand({
    .name = "help",
    .usage = "[COMMAND]",
    .options = {},
    .run = RunHelp,
    .summary = "describe the program, or one command: its arguments, options and exit codes",
    .description = "Without COMMAND, prints the usage and one line per command; with it, "
                   "what the command does, its options and its exit codes.",
    .exits = {},
    .bSources = false,
});

} // namespace

std::string CliHelpText(const std::string& command) {
    if (command.empty()) return ProgramHelp();
    // Looks the name up without adding it; the empty result is what RunHelp tests for.
    auto it = CliCommands().find(command);
    return it == CliCommands().end() ? std::string() : CommandHelp(it->second);
}

std::string CliVersionText() {
    // TARVELO_VERSION is appended as text, so the build has to define it as a quoted string.
    return std::string("tarvelo-cli ") + TARVELO_VERSION + "\n";
}

// Expects an invocation that ParseCliArguments accepted: at() throws for an unregistered command,
// and the parser has refused those already. --version wins when help is asked for as well. Both
// answers go to stdout, unlike usage errors, and the command itself does not run; otherwise its
// own return value is passed on unchanged.
int RunCliInvocation(const CliInvocation& invocation) {
    std::string text;
    if (invocation.Has("--version"))
        text = CliVersionText();
    else if (invocation.Has("--help") || invocation.Has("-h"))
        text = CliHelpText(invocation.command);
    else
        return CliCommands().at(invocation.command).run(invocation);
    std::fputs(text.c_str(), stdout);
    return kExitOk;
}
