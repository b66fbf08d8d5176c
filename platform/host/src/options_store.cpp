#include "host/options_store.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace host {
namespace {

constexpr size_t kMaxFileSize = 64 * 1024;  // anything larger is not ours

bool ValidName(const char* name) {
    if (!name || !*name) return false;
    for (const char* p = name; *p; ++p) {
        if (*p == '=' || *p == '\n' || *p == '\r') return false;
    }
    return true;
}

bool ParseInt32(const std::string& text, int32_t& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    if (parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The file's lines, or none if it cannot be read or is implausibly large.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    std::string content;
    content.resize(kMaxFileSize + 1);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    size_t got = static_cast<size_t>(in.gcount());
    if (got > kMaxFileSize) return lines;
    content.resize(got);
    std::istringstream stream(content);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    return lines;
}

}  // namespace

std::string OptionsFilePath() {
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/Ossiant Gathering/Ossiant/D3D Ossiant/1.0/Options";
}

OptionsStore::OptionsStore(std::string path) : path_(std::move(path)) {}

int32_t OptionsStore::ReadInt(const char* name, int32_t fallback) const {
    if (!ValidName(name)) return fallback;
    int32_t result = fallback;
    for (const std::string& line : ReadLines(path_)) {
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (Trim(line.substr(0, equals)) != name) continue;
        int32_t value = 0;
        // The last well-formed line for a name wins; damaged ones are skipped.
        if (ParseInt32(Trim(line.substr(equals + 1)), value)) result = value;
    }
    return result;
}

bool OptionsStore::WriteInt(const char* name, int32_t value) {
    if (!ValidName(name)) return false;
    std::vector<std::string> lines = ReadLines(path_);
    std::string entry = std::string(name) + "=" + std::to_string(value);
    bool replaced = false;
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        size_t equals = line.find('=');
        bool same = equals != std::string::npos && Trim(line.substr(0, equals)) == name;
        if (!same) {
            kept.push_back(line);
        } else if (!replaced) {
            kept.push_back(entry);
            replaced = true;
        }
    }
    if (!replaced) kept.push_back(entry);

    std::error_code error;
    std::filesystem::path target(path_);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::string temporary = path_ + ".tmp." + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const std::string& line : kept) out << line << '\n';
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace host
