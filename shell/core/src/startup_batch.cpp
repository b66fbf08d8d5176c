#include "core/startup_batch.h"

#include "host/paths.h"

namespace ossiant {

std::string LocateBatchFile(const std::string& executableDirectory, const std::string& name) {
    if (name.empty()) return std::string();
    const std::string candidates[] = {
        host::JoinPath(executableDirectory, name),
        host::JoinPath(host::JoinPath(executableDirectory, "media"), name),
        name,
        host::JoinPath("media", name),
    };
    for (const std::string& candidate : candidates) {
        if (host::FileReadable(candidate)) return candidate;
    }
    return std::string();
}

std::string StartupBatchPath(const CommandLine& commandLine, const std::string& executableDirectory) {
    if (const char* named = BatchFileArgument(commandLine)) {
        std::string found = LocateBatchFile(executableDirectory, named);
        if (!found.empty()) return found;
    }
    // The default is named by its full path and then located the same way,
    // so in effect it is found at that path.
    std::string fallback = host::JoinPath(host::JoinPath(executableDirectory, "Batches"), "Default.ovb");
    return LocateBatchFile(executableDirectory, fallback);
}

}  // namespace ossiant
