// Thousands of randomly damaged copies of a valid batch file, read in both
// modes: no crash, no huge allocation, and after every failure the batch is
// in the state a failed read leaves.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

#include "batch_files.h"
#include "damaged_files.h"
#include "largest_allocation.h"

namespace batchtest {
namespace {

using ossiant::BatchReadMode;

// A damaged file can hold at most a few thousand bytes more than the valid
// one; nothing it says may make the reader ask for more than this at once.
constexpr size_t kLargestAllowedAllocation = 16u << 20;

class Mutator {
public:
    Mutator(const std::string& valid, uint32_t seed) : valid_(valid), random_(seed) {}

    std::string Next(std::string& what) {
        std::string text = valid_;
        const int steps = 1 + Pick(3);
        what.clear();
        for (int i = 0; i < steps; ++i) Mutate(text, what);
        return text;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    size_t Place(const std::string& text) {
        return std::uniform_int_distribution<size_t>(0, text.size())(random_);
    }

    void Mutate(std::string& text, std::string& what) {
        static const char* const inserts[] = {"\"", "//", "/*", "*/", "{", "}", "\0", "\x80", "\xff", " ", "\n"};
        static const char* const counts[] = {"4294967295", "2147483647", "-1", "99999999999", "1000000", "0"};
        const size_t at = Place(text);
        switch (Pick(7)) {
        case 0:
            if (!text.empty()) {
                const size_t byte = at == text.size() ? at - 1 : at;
                text[byte] = static_cast<char>(text[byte] ^ (1 << Pick(8)));
                what += "flip@" + std::to_string(byte) + " ";
            }
            break;
        case 1:
            text.resize(at);
            what += "cut@" + std::to_string(at) + " ";
            break;
        case 2: {
            const char* insert = inserts[Pick(sizeof(inserts) / sizeof(inserts[0]))];
            text.insert(at, insert, insert[0] == '\0' ? 1 : std::strlen(insert));
            what += "insert@" + std::to_string(at) + " ";
            break;
        }
        case 3: {
            // Every number that follows a list keyword is a count.
            const std::vector<TokenSpan> spans = WrittenTokens(text);
            std::vector<TokenSpan> numbers;
            for (size_t i = 1; i < spans.size(); ++i) {
                const std::string previous = text.substr(spans[i - 1].begin, spans[i - 1].end - spans[i - 1].begin);
                if (previous.size() > 4 && previous.compare(previous.size() - 4, 4, "List") == 0) {
                    numbers.push_back(spans[i]);
                }
            }
            if (numbers.empty()) break;
            const TokenSpan span = numbers[static_cast<size_t>(Pick(static_cast<int>(numbers.size())))];
            text.replace(span.begin, span.end - span.begin, counts[Pick(sizeof(counts) / sizeof(counts[0]))]);
            what += "count@" + std::to_string(span.begin) + " ";
            break;
        }
        case 4: {
            const size_t length = static_cast<size_t>(1 + Pick(40));
            text.erase(at, length);
            what += "erase@" + std::to_string(at) + " ";
            break;
        }
        case 5: {
            const size_t from = Place(text);
            const std::string chunk = text.substr(from, static_cast<size_t>(1 + Pick(200)));
            text.insert(at, chunk);
            what += "copy@" + std::to_string(at) + " ";
            break;
        }
        default: {
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(Pick(256)));
            what += "byte@" + std::to_string(at) + " ";
            break;
        }
        }
    }

    std::string valid_;
    std::mt19937 random_;
};

TEST(BatchMutation, DamagedFilesNeverCrashAndFailCleanly) {
    ossiant::Batch batch;
    FillStandardBatch(batch, nullptr);
    fixture::TempFolder folder;
    const std::string valid = SavedText(batch, folder.At("valid.ovb"));

    Mutator mutator(valid, 20240611u);
    int failures = 0;
    int successes = 0;
    for (int round = 0; round < 5000; ++round) {
        std::string what;
        const std::string text = mutator.Next(what);
        for (BatchReadMode mode : {BatchReadMode::Replace, BatchReadMode::Merge}) {
            bool ok = false;
            fixture::StartWatchingAllocations();
            const std::string why = CheckRead(text, mode, ok);
            const size_t largest = fixture::StopWatchingAllocations();
            ASSERT_EQ(why, "") << "round " << round << ": " << what
                               << (mode == BatchReadMode::Merge ? "(merge)" : "(replace)");
            ASSERT_LE(largest, kLargestAllowedAllocation) << "round " << round << ": " << what;
            (ok ? successes : failures) += 1;
        }
    }
    // Both outcomes must have been exercised for the run to mean anything.
    EXPECT_GT(failures, 2000);
    EXPECT_GT(successes, 100);
}

}  // namespace
}  // namespace batchtest
