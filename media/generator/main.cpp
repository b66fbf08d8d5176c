// Writes every registered media file into the folder given: each through
// a temporary name and a rename, so a reader never sees half a file, and
// only when its bytes changed, so unchanged files keep their times.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media_items.h"

namespace {

bool SameContents(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const ossiant::media::MediaItem& item : ossiant::media::MediaItems()) {
        const std::vector<uint8_t> bytes = item.make();
        if (bytes.empty()) {
            std::fprintf(stderr, "media: could not make %s\n", item.fileName);
            return 1;
        }
        const std::filesystem::path path = folder / item.fileName;
        if (SameContents(path, bytes)) continue;
        if (!WriteAtomically(path, bytes)) {
            std::fprintf(stderr, "media: could not write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
