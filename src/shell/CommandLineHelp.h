#pragma once

// The desktop program's --help and --version: answered on stdout before Qt starts, so
// they need no display. True (with the exit code in rc) when argv asks for one of them.
bool AnswerHelpOrVersion(int argc, char** argv, int& rc);
