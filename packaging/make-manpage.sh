#!/bin/bash
# Writes a program's manual page from its own --help (and, for tarvelo-cli, every
# "help COMMAND"), so the page says what the program says:
#   make-manpage.sh PROGRAM NAME DATE "WHAT IT IS" "SEE ALSO" OUT [COMMANDS]
# With COMMANDS, the page's COMMANDS section holds each command's own help.
# The help layout it reads: a usage block, paragraphs, and sections headed "name:" whose
# lines are "  TERM  text", continuations indented deeper.
set -euo pipefail
program=$1 name=$2 date=$3 what=$4 see_also=$5 out=$6 commands=${7:-}

version=$("$program" --version | awk '{print $2}')
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One help text as roff. mode "page": usage as SYNOPSIS, sections as .SH; mode "command":
# the text of one command under .SS.
to_roff() {
    awk -v mode="$1" -v details="${2:-}" '
    function esc(s) {
        gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s)
        if (s ~ /^[.\047]/) s = "\\&" s
        return s
    }
    function flush_usage() {
        if (usage == "") return
        if (mode == "page") {
            n = index(usage, " ")
            prog = n ? substr(usage, 1, n - 1) : usage
            rest = n ? substr(usage, n + 1) : ""
            print (nusage++ ? ".br\n" : "") "\\fB" esc(prog) "\\fR " esc(rest)
        } else {
            print ".PP\n\\fB" esc(usage) "\\fR"
        }
        usage = ""
    }
    BEGIN { state = "usage"; if (mode == "page") print ".SH SYNOPSIS" }
    state == "usage" {
        if ($0 == "") { flush_usage(); state = "text"; para = mode == "command"
                        if (mode == "page") print ".SH DESCRIPTION"; next }
        if ($0 ~ /^usage: / || $0 ~ /^       [^ ]/) {
            flush_usage(); line = $0; sub(/^usage: +/, "", line); sub(/^ +/, "", line)
            usage = line
        } else { line = $0; sub(/^ +/, "", line); usage = usage " " line }
        next
    }
    skip && /^ / { next }
    /^$/ { para = 1; next }
    /^[a-z][a-z ]*:$/ {
        heading = substr($0, 1, length($0) - 1); skip = 0
        if (mode == "page") {
            title = toupper(heading)
            if (heading == "exit codes") title = "EXIT STATUS"
            print ".SH " title
            if (heading == "commands" && details != "") {
                while ((getline l < details) > 0) print l
                skip = 1
            }
        } else {
            print ".PP\n\\fI" toupper(substr(heading, 1, 1)) substr(heading, 2) ":\\fR"
        }
        para = 0; next
    }
    /^  [^ ]/ {
        line = substr($0, 3); n = index(line, "  ")
        term = n ? substr(line, 1, n - 1) : line
        text = n ? substr(line, n) : ""; sub(/^ +/, "", text)
        print ".TP\n\\fB" esc(term) "\\fR"
        if (text != "") print esc(text)
        para = 0; next
    }
    /^   / { line = $0; sub(/^ +/, "", line); print esc(line); next }
    {
        skip = 0
        if (para) print ".PP"
        para = 0; print esc($0)
    }
    END { flush_usage() }
    '
}

details=""
if [ -n "$commands" ]; then
    details="$tmp/commands.roff"
    "$program" --help | awk '/^commands:$/ {f = 1; next} /^$/ {f = 0} f && /^  [^ ]/ {print $1}' |
        while read -r command; do
            echo ".SS ${command//-/\\-}"
            "$program" help "$command" | to_roff command
        done >"$details"
fi

upper=$(echo "$name" | tr '[:lower:]' '[:upper:]')
{
    echo ".TH ${upper//-/\\-} 1 \"$date\" \"tarvelo $version\" \"User Commands\""
    echo ".SH NAME"
    echo "${name//-/\\-} \\- $what"
    "$program" --help | to_roff page "$details"
    echo ".SH SEE ALSO"
    echo "$see_also"
} >"$out.tmp"
mv "$out.tmp" "$out"
