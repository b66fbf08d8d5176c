// Everything the shell keeps for the life of the program: the parsed
// command line, the options, the loaded modules and their catalogue.
#pragma once

#include <string>

#include "core/batch.h"
#include "core/catalogue.h"
#include "core/command_line.h"
#include "core/options.h"
#include "core/runner.h"

namespace ossiant {

struct ShellSession {
    std::string executableDirectory;  // where Modules, Batches, Results live
    std::string optionsPath;          // the per-user options file
    CommandLine commandLine;
    ShellOptions options;
    ModuleList modules;       // newest first
    CategoryList categories;  // newest first
    std::string startupBatchPath;  // the batch file found at start-up, or empty
    Batch batch;
    BatchRunner runner;
};

}  // namespace ossiant
