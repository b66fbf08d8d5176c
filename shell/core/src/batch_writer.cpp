#include <charconv>
#include <cstdio>
#include <string>

#include "core/batch_file.h"
#include "core/catalogue.h"

namespace ossiant {
namespace {

constexpr int32_t kWrittenVersion = 104;

// Lines at a tab depth, each ended with "\r\n" whatever the platform.
class BatchText {
public:
    void Line(int tabs, const std::string& text) {
        text_.append(static_cast<size_t>(tabs), '\t');
        text_ += text;
        text_ += "\r\n";
    }
    void Blank() { text_ += "\r\n"; }
    void Quoted(int tabs, const std::string& text) { Line(tabs, "\"" + text + "\""); }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// "%f": six decimals, and "." whatever the program's locale.
std::string FloatText(float value) {
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

const char* KindWord(ParameterKind kind) {
    switch (static_cast<int32_t>(kind)) {
    case 1: return "PARAMETER";
    case 2: return "RESULT";
    default: return "INVALID";
    }
}

const char* TypeWord(ParameterType type) {
    switch (static_cast<int32_t>(type)) {
    case 1: return "INT";
    case 2: return "FLOAT";
    case 3: return "STRING";
    case 4: return "URL";
    default: return "INVALID";
    }
}

void WriteEntry(BatchText& out, const TestParameter& entry) {
    out.Line(10, "Parameter");
    out.Line(10, "{");
    out.Quoted(11, FieldText(entry.name));
    out.Line(11, KindWord(entry.kind));
    out.Line(11, TypeWord(entry.type));
    out.Line(11, std::to_string(entry.intValue));
    out.Line(11, FloatText(entry.floatValue));
    out.Quoted(11, FieldText(entry.text));
    out.Line(10, "}");
}

void WriteSubset(BatchText& out, const Subset& subset) {
    static const TestAbout kNoAbout{};
    const TestAbout& about = subset.about ? *subset.about : kNoAbout;
    out.Line(8, "Subset");
    out.Line(8, "{");
    out.Line(9, "Name \"" + subset.name + "\"");
    out.Line(9, "TestAbout");
    out.Line(9, "{");
    out.Quoted(10, FieldText(about.categoryName));
    out.Quoted(10, FieldText(about.categoryDescription));
    out.Quoted(10, FieldText(about.subcategoryName));
    out.Quoted(10, FieldText(about.subcategoryDescription));
    out.Quoted(10, FieldText(about.testName));
    out.Quoted(10, FieldText(about.testDescription));
    out.Quoted(10, FieldText(about.testGuid));
    out.Quoted(10, std::to_string(about.version1));
    out.Quoted(10, std::to_string(about.version2));
    out.Line(9, "}");
    // The count written is the count of entries written, so the file always
    // reads back even if the two ever disagree in memory.
    size_t count = subset.entryCount > 0 ? static_cast<size_t>(subset.entryCount) : 0;
    if (count > subset.entries.size()) count = subset.entries.size();
    out.Line(9, "TestParametersList " + std::to_string(count));
    out.Line(9, "{");
    for (size_t i = 0; i < count; ++i) WriteEntry(out, subset.entries[i]);
    out.Line(9, "}");
    out.Line(8, "}");
}

void WriteTest(BatchText& out, const BatchTest& test) {
    out.Line(6, "BatchTest");
    out.Line(6, "{");
    out.Quoted(7, test.name);
    out.Quoted(7, test.description);
    out.Line(7, "SubsetsList " + std::to_string(test.subsets.size()));
    out.Line(7, "{");
    for (const Subset* subset : test.subsets.OldestFirst()) WriteSubset(out, *subset);
    out.Line(7, "}");
    out.Line(6, "}");
}

void WriteSubcategory(BatchText& out, const BatchSubCategory& subcategory) {
    out.Line(4, "BatchSubCategory");
    out.Line(4, "{");
    out.Quoted(5, subcategory.name);
    out.Quoted(5, subcategory.description);
    out.Line(5, "BatchTestsList " + std::to_string(subcategory.tests.size()));
    out.Line(5, "{");
    for (const BatchTest* test : subcategory.tests.OldestFirst()) WriteTest(out, *test);
    out.Line(5, "}");
    out.Line(4, "}");
}

void WriteCategory(BatchText& out, const BatchCategory& category) {
    out.Line(2, "BatchCategory");
    out.Line(2, "{");
    out.Quoted(3, category.name);
    out.Quoted(3, category.description);
    out.Line(3, "BatchSubCategoriesList " + std::to_string(category.subcategories.size()));
    out.Line(3, "{");
    for (const BatchSubCategory* subcategory : category.subcategories.OldestFirst()) {
        WriteSubcategory(out, *subcategory);
    }
    out.Line(3, "}");
    out.Line(2, "}");
}

std::string BatchFileText(const Batch& batch) {
    BatchText out;
    out.Line(0, "OssiantBatch");
    out.Line(0, "{");
    out.Line(1, "Version " + std::to_string(kWrittenVersion));
    out.Blank();
    out.Line(1, "BatchCategoriesList " + std::to_string(batch.categories.size()));
    out.Line(1, "{");
    for (const BatchCategory* category : batch.categories.OldestFirst()) WriteCategory(out, *category);
    out.Line(1, "}");
    out.Line(0, "}");
    return out.str();
}

}  // namespace

bool WriteBatchFile(const std::string& path, const Batch& batch) {
    const std::string text = BatchFileText(batch);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

std::string WithDefaultExtension(const std::string& name, const char* extension) {
    if (name.find('.') != std::string::npos || extension == nullptr) return name;
    return name + "." + extension;
}

}  // namespace ossiant
