// The shell's command line: split into at most 32 arguments by the shell's
// own rules, and the two switches it recognises.
#pragma once

#include <cstddef>
#include <string>

namespace ossiant {

constexpr int kMaxArguments = 32;
constexpr size_t kArgumentSize = 2048;  // each argument holds at most 2047 bytes

struct CommandLine {
    char arguments[kMaxArguments][kArgumentSize] = {};
    int count = 0;
};

// Splits a command-line text (the text after the program name):
// - separators are every byte below '!' and, since bytes are compared as
//   signed 8-bit values, every byte from 0x80 up;
// - a double quote starts a quoted part that runs to the next double quote
//   (or the end) and may hold separators; the closing quote ends the argument;
// - arguments beyond 32 are dropped, bytes beyond 2047 are cut.
void SplitCommandLine(const char* text, CommandLine& out);

// Rebuilds a command-line text from a POSIX argument vector (without the
// program name): arguments holding a separator byte are put in quotes, so
// that splitting gives them back.
std::string CommandLineText(int argc, const char* const* argv);

// The argument after an argument exactly equal to "-batchfile", or nullptr
// when there is none or "-batchfile" is the last argument.
const char* BatchFileArgument(const CommandLine& commandLine);

// The argument after "-results" (where an unattended batch run writes its
// result document), or nullptr when there is none or it is the last argument.
const char* ResultsFileArgument(const CommandLine& commandLine);

// True if some argument equals `word` exactly (case-sensitive).
bool HasArgument(const CommandLine& commandLine, const char* word);

}  // namespace ossiant
