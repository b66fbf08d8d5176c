// Batch files (".ovb"): a text mirror of the batch tree, read back by
// binding each subset to the loaded module with its testName.
#pragma once

#include <cstdint>
#include <string>

#include "core/batch.h"
#include "core/batch_tree_view.h"
#include "core/catalogue.h"

namespace ossiant {

enum class BatchReadMode {
    Replace,  // Load..., start-up: the batch is emptied first
    Merge,    // Add...: subsets are added to the batch
};

struct BatchReadResult {
    bool ok = false;
    bool versionRefused = false;  // the file's version was 103 or lower
    int32_t refusedVersion = 0;   // that version
    std::string diagnostic;      // file, line, expected and found, for standard error
};

// Reads a batch file. The whole file is parsed before anything is bound, so
// a failure in merge mode leaves the batch as it was; in replace mode a
// failure leaves the batch empty. Subsets of tests no loaded module offers
// are dropped silently; bound subsets get SetParameters on their test.
BatchReadResult ReadBatchFile(const std::string& path, BatchReadMode mode, Batch& batch, ModuleList& modules,
                              IBatchTreeView* view);

// The same over a file's text already in memory; `fileName` only names it
// in the diagnostic.
BatchReadResult ReadBatchText(const std::string& text, const std::string& fileName, BatchReadMode mode, Batch& batch,
                              ModuleList& modules, IBatchTreeView* view);

// Writes the batch with "\r\n" line ends. False if the file cannot be written.
bool WriteBatchFile(const std::string& path, const Batch& batch);

// The text of the version message.
std::string WrongVersionMessage(int32_t version);  // "ERROR: BATCH: wrong file version: %i\n"

// A chosen file name gets ".<extension>" appended when it holds no "." at all.
std::string WithDefaultExtension(const std::string& name, const char* extension);

}  // namespace ossiant
