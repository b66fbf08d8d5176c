#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/batch_file.h"
#include "core/batch_model.h"
#include "core/batch_tokenizer.h"

namespace ossiant {
namespace {

constexpr int32_t kNewestRefusedVersion = 103;

// Entries are reserved only up to this many at once; a damaged count in a
// file must not make a huge allocation, so the list grows as entries are
// actually read.
constexpr uint32_t kEntryReserve = 64;

using PendingSubsets = std::vector<std::unique_ptr<Subset>>;

void CopyField(char (&field)[OSSIANT_TEXT_SIZE], const std::string& text) {
    const size_t length = std::min(text.size(), OSSIANT_TEXT_SIZE - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Parses a whole file into subsets, binding nothing: the batch is only
// touched once the file has been read completely.
class BatchParser {
public:
    BatchParser(const std::string& text, const std::string& fileName, BatchReadResult& result)
        : tokens_(text), fileName_(fileName), result_(result) {}

    bool Parse(PendingSubsets& subsets) {
        if (!Expect("OssiantBatch") || !Expect("{") || !Expect("Version")) return false;
        const int32_t version = tokens_.ReadInteger();
        if (version <= kNewestRefusedVersion) {
            result_.versionRefused = true;
            result_.refusedVersion = version;
            result_.diagnostic = WrongVersionMessage(version);
            return false;
        }
        if (!Expect("BatchCategoriesList")) return false;
        const uint32_t categories = tokens_.ReadCount();
        if (!Expect("{")) return false;
        for (uint32_t i = 0; i < categories; ++i) {
            if (!ParseCategory(subsets)) return false;
        }
        return Expect("}") && Expect("}");
    }

private:
    bool Expect(const char* keyword) {
        if (tokens_.ExpectKeyword(keyword)) return true;
        result_.diagnostic = "File:          " + fileName_ + "\nLine:         " + std::to_string(tokens_.line() + 1) +
                             "\nExpected: " + keyword + "\nFound:      " + tokens_.token();
        return false;
    }

    // Block names are read and dropped: subsets are filed by their own
    // descriptions.
    void SkipNameAndDescription() {
        tokens_.ReadText();
        tokens_.ReadText();
    }

    bool ParseCategory(PendingSubsets& subsets) {
        if (!Expect("BatchCategory") || !Expect("{")) return false;
        SkipNameAndDescription();
        if (!Expect("BatchSubCategoriesList")) return false;
        const uint32_t count = tokens_.ReadCount();
        if (!Expect("{")) return false;
        for (uint32_t i = 0; i < count; ++i) {
            if (!ParseSubcategory(subsets)) return false;
        }
        return Expect("}") && Expect("}");
    }

    bool ParseSubcategory(PendingSubsets& subsets) {
        if (!Expect("BatchSubCategory") || !Expect("{")) return false;
        SkipNameAndDescription();
        if (!Expect("BatchTestsList")) return false;
        const uint32_t count = tokens_.ReadCount();
        if (!Expect("{")) return false;
        for (uint32_t i = 0; i < count; ++i) {
            if (!ParseTest(subsets)) return false;
        }
        return Expect("}") && Expect("}");
    }

    bool ParseTest(PendingSubsets& subsets) {
        if (!Expect("BatchTest") || !Expect("{")) return false;
        SkipNameAndDescription();
        if (!Expect("SubsetsList")) return false;
        const uint32_t count = tokens_.ReadCount();
        if (!Expect("{")) return false;
        for (uint32_t i = 0; i < count; ++i) {
            auto subset = std::make_unique<Subset>();
            if (!ParseSubset(*subset)) return false;
            subsets.push_back(std::move(subset));
        }
        return Expect("}") && Expect("}");
    }

    bool ParseSubset(Subset& subset) {
        subset.about = std::make_unique<TestAbout>();
        TestAbout& about = *subset.about;
        if (!Expect("Subset") || !Expect("{") || !Expect("Name")) return false;
        subset.name = tokens_.ReadText();
        if (!Expect("TestAbout") || !Expect("{")) return false;
        CopyField(about.categoryName, tokens_.ReadText());
        CopyField(about.categoryDescription, tokens_.ReadText());
        CopyField(about.subcategoryName, tokens_.ReadText());
        CopyField(about.subcategoryDescription, tokens_.ReadText());
        CopyField(about.testName, tokens_.ReadText());
        CopyField(about.testDescription, tokens_.ReadText());
        CopyField(about.testGuid, tokens_.ReadText());
        about.version1 = tokens_.ReadInteger();
        about.version2 = tokens_.ReadInteger();
        if (!Expect("}") || !Expect("TestParametersList")) return false;
        const uint32_t count = tokens_.ReadCount();
        if (!Expect("{")) return false;
        subset.entries.reserve(std::min(count, kEntryReserve));
        for (uint32_t i = 0; i < count; ++i) {
            subset.entries.emplace_back();  // zeroed: kind and type 0
            if (!ParseEntry(subset.entries.back())) return false;
        }
        subset.entryCount = static_cast<int32_t>(subset.entries.size());
        return Expect("}") && Expect("}");
    }

    bool ParseEntry(TestParameter& entry) {
        if (!Expect("Parameter") || !Expect("{")) return false;
        CopyField(entry.name, tokens_.ReadText());
        // These words keep their case; anything else leaves 0.
        const std::string kind = tokens_.ReadText();
        if (kind == "PARAMETER") entry.kind = ParameterKind::PARAMETER;
        if (kind == "RESULT") entry.kind = ParameterKind::RESULT;
        const std::string type = tokens_.ReadText();
        if (type == "INT") entry.type = ParameterType::INT;
        if (type == "FLOAT") entry.type = ParameterType::FLOAT;
        if (type == "STRING") entry.type = ParameterType::STRING;
        if (type == "URL") entry.type = ParameterType::URL;
        entry.intValue = tokens_.ReadInteger();
        entry.floatValue = tokens_.ReadFloat();
        CopyField(entry.text, tokens_.ReadText());
        return Expect("}");
    }

    BatchTokenizer tokens_;
    const std::string& fileName_;
    BatchReadResult& result_;
};

// First match in list order; names are exact, case-sensitive.
TestModule* ModuleForTest(ModuleList& modules, const TestAbout& about) {
    const std::string name = FieldText(about.testName);
    for (TestModule& module : modules) {
        if (module.test && module.about && FieldText(module.about->testName) == name) return &module;
    }
    return nullptr;
}

void BindSubsets(PendingSubsets& subsets, Batch& batch, ModuleList& modules, IBatchTreeView* view) {
    for (auto& subset : subsets) {
        TestModule* module = ModuleForTest(modules, *subset->about);
        if (module == nullptr) continue;  // a test nobody offers: left out
        subset->test = module->test;
        const std::string name = subset->name;
        Subset* inserted = InsertSubset(batch, std::move(subset), view, &name);
        // A module that refuses the values keeps its own; nothing to report.
        module->test->SetParameters(inserted->entries.data(), inserted->entryCount);
    }
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

}  // namespace

std::string WrongVersionMessage(int32_t version) {
    return "ERROR: BATCH: wrong file version: " + std::to_string(version) + "\n";
}

BatchReadResult ReadBatchText(const std::string& text, const std::string& fileName, BatchReadMode mode, Batch& batch,
                              ModuleList& modules, IBatchTreeView* view) {
    BatchReadResult result;
    if (mode == BatchReadMode::Replace) DeleteAllBatch(batch, view);
    PendingSubsets subsets;
    BatchParser parser(text, fileName, result);
    // A failure leaves the batch as it was before this read: empty in
    // replace mode, untouched in merge mode.
    if (!parser.Parse(subsets)) return result;
    BindSubsets(subsets, batch, modules, view);
    result.ok = true;
    return result;
}

BatchReadResult ReadBatchFile(const std::string& path, BatchReadMode mode, Batch& batch, ModuleList& modules,
                              IBatchTreeView* view) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        if (mode == BatchReadMode::Replace) DeleteAllBatch(batch, view);
        BatchReadResult result;
        result.diagnostic = "File:   " + path + "\nError: file not found";
        return result;
    }
    return ReadBatchText(text, path, mode, batch, modules, view);
}

}  // namespace ossiant
