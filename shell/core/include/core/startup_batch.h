// Which batch file the shell opens at start-up.
#pragma once

#include <string>

#include "core/command_line.h"

namespace ossiant {

// Finds a batch file by name: "<exe dir>/<name>", "<exe dir>/media/<name>",
// the name as given, then "media/<name>"; the first readable one wins.
// Empty if none can be read.
std::string LocateBatchFile(const std::string& executableDirectory, const std::string& name);

// The "-batchfile" argument if it names a readable file, else
// "Batches/Default.ovb" below the executable's folder if readable, else empty.
std::string StartupBatchPath(const CommandLine& commandLine, const std::string& executableDirectory);

}  // namespace ossiant
