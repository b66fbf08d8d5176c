#include "core/command_line.h"

#include <cstring>

namespace ossiant {
namespace {

// Bytes are compared as signed values, so every byte from 0x80 up falls
// below '!' along with space, tab and the control characters.
bool IsSeparator(char byte) {
    return static_cast<signed char>(byte) < '!';
}

// Appends one byte to the argument being collected; bytes past the slot's
// capacity are dropped so that the terminating zero always fits.
void Append(char* slot, size_t& length, char byte) {
    if (length < kArgumentSize - 1) slot[length++] = byte;
}

const char* SkipSeparators(const char* p) {
    while (*p != '\0' && IsSeparator(*p)) ++p;
    return p;
}

// Collects one argument starting at a non-separator byte; returns where the
// next one may begin.
const char* CollectArgument(const char* p, char* slot) {
    size_t length = 0;
    while (*p != '\0' && !IsSeparator(*p)) {
        if (*p == '"') {
            ++p;
            while (*p != '\0' && *p != '"') Append(slot, length, *p++);
            if (*p == '"') ++p;  // the closing quote ends the argument
            break;
        }
        Append(slot, length, *p++);
    }
    slot[length] = '\0';
    return p;
}

}  // namespace

void SplitCommandLine(const char* text, CommandLine& out) {
    std::memset(out.arguments, 0, sizeof(out.arguments));
    out.count = 0;
    if (text == nullptr) return;
    const char* p = SkipSeparators(text);
    // Arguments beyond the last slot are dropped, so splitting stops there.
    while (*p != '\0' && out.count < kMaxArguments) {
        p = CollectArgument(p, out.arguments[out.count]);
        ++out.count;
        p = SkipSeparators(p);
    }
}

std::string CommandLineText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 0; i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        // A double quote always delimits when split, so it cannot be part of
        // an argument; it is left out rather than let it swallow the
        // arguments that follow.
        std::string kept;
        bool needsQuotes = *argument == '\0';
        for (const char* p = argument; *p != '\0'; ++p) {
            if (*p == '"') continue;
            if (IsSeparator(*p)) needsQuotes = true;
            kept += *p;
        }
        if (kept.empty()) needsQuotes = true;
        if (i > 0) text += ' ';
        if (needsQuotes) {
            text += '"';
            text += kept;
            text += '"';
        } else {
            text += kept;
        }
    }
    return text;
}

namespace {

// The argument after the first argument equal to `option`, unless that one is last.
const char* ValueAfter(const CommandLine& commandLine, const char* option) {
    for (int i = 0; i + 1 < commandLine.count; ++i) {
        if (std::strcmp(commandLine.arguments[i], option) == 0) return commandLine.arguments[i + 1];
    }
    return nullptr;
}

}  // namespace

const char* BatchFileArgument(const CommandLine& commandLine) {
    return ValueAfter(commandLine, "-batchfile");
}

const char* ResultsFileArgument(const CommandLine& commandLine) {
    return ValueAfter(commandLine, "-results");
}

bool HasArgument(const CommandLine& commandLine, const char* word) {
    if (word == nullptr) return false;
    for (int i = 0; i < commandLine.count; ++i) {
        if (std::strcmp(commandLine.arguments[i], word) == 0) return true;
    }
    return false;
}

}  // namespace ossiant
