/*
 * Converts a text .x file into the binary .x form: the header's txt becomes bin with a float size
 * of 0064 or 0032, and the body is scanned character by character into binary tokens. BinaryOut
 * gathers the output, holding runs of numbers so that consecutive integers or consecutive floats
 * leave as one list token; any other token, or a switch between integer and float, flushes the
 * pending list first. Parsing stops and yields an empty string on malformed input. The file also
 * reads whole files and names the cube fixture's path.
 */
#include "x_text_to_binary.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

namespace mesh_test {
namespace {

class BinaryOut {
public:
    explicit BinaryOut(bool doubles) : doubles_(doubles) {}

    // Values are appended in host byte order.
    void Word(uint16_t w) { bytes_.append(reinterpret_cast<const char*>(&w), 2); }
    void Dword(uint32_t d) { bytes_.append(reinterpret_cast<const char*>(&d), 4); }

    void Name(const std::string& name) {
        // Pending numbers are written first so they stay before this token.
        Flush();
        Word(1);
        Dword(static_cast<uint32_t>(name.size()));
        bytes_ += name;
    }
    void String(const std::string& text) {
        Flush();
        Word(2);
        Dword(static_cast<uint32_t>(text.size()));
        bytes_ += text;
        Dword(20);  // the separator as a DWORD
    }
    void Plain(uint16_t token) {
        Flush();
        Word(token);
    }
    void Guid() {
        Flush();
        Word(5);
        // The text inside the angle brackets is discarded and 16 zero bytes are written in its
        // place.
        bytes_.append(16, '\0');
    }
    void Integer(uint32_t value) {
        // Switching kinds splits a run: 1 2 3.0 4 becomes an integer list of two, a float list of
        // one and an integer list of one.
        if (!floats_.empty()) Flush();
        integers_.push_back(value);
    }
    void Float(double value) {
        if (!integers_.empty()) Flush();
        floats_.push_back(value);
    }
    void Flush() {
        if (!integers_.empty()) {
            Word(6);
            Dword(static_cast<uint32_t>(integers_.size()));
            for (uint32_t v : integers_) Dword(v);
            integers_.clear();
        }
        if (!floats_.empty()) {
            Word(7);
            Dword(static_cast<uint32_t>(floats_.size()));
            for (double v : floats_) {
                // Chooses 8-byte or 4-byte floats, matching the 0064 or 0032 float size in the
                // header.
                if (doubles_) {
                    bytes_.append(reinterpret_cast<const char*>(&v), 8);
                } else {
                    const float f = static_cast<float>(v);
                    bytes_.append(reinterpret_cast<const char*>(&f), 4);
                }
            }
            floats_.clear();
        }
    }
    std::string& bytes() { return bytes_; }

private:
    bool doubles_;
    std::string bytes_;
    std::vector<uint32_t> integers_;
    std::vector<double> floats_;
};

}  // namespace

std::string TextXToBinary(const std::string& text, bool doubles) {
    // Needs a 16-byte header with xof at 0 and txt at 8; anything else returns an empty string.
    if (text.size() < 16 || text.compare(0, 4, "xof ") != 0 || text.compare(8, 4, "txt ") != 0) return {};
    BinaryOut out(doubles);
    // Keeps the magic and version, the first eight bytes, and replaces the format and float size.
    out.bytes() = text.substr(0, 8) + "bin " + (doubles ? "0064" : "0032");
    static const std::map<std::string, uint16_t> keywords = {
        {"template", 31}, {"WORD", 40}, {"DWORD", 41}, {"FLOAT", 42}, {"DOUBLE", 43}, {"CHAR", 44},
        {"UCHAR", 45}, {"SWORD", 46}, {"SDWORD", 47}, {"VOID", 48}, {"STRING", 49}, {"UNICODE", 50},
        {"CSTRING", 51}, {"array", 52}};
    // The body starts right after the 16-byte header.
    size_t i = 16;
    while (i < text.size()) {
        const char c = text[i];
        // Commas and semicolons are skipped like whitespace, so no separator tokens are written
        // for them.
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
            ++i;
        } else if (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '{' || c == '}') {
            out.Plain(c == '{' ? 10 : 11);
            ++i;
        } else if (c == '[' || c == ']' || c == '.') {
            out.Plain(c == '[' ? 14 : c == ']' ? 15 : 18);
            ++i;
        } else if (c == '<') {
            i = text.find('>', i);
            if (i == std::string::npos) return {};
            ++i;
            out.Guid();
        } else if (c == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos) return {};
            out.String(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t end = i;
            // A hyphen may appear inside an identifier.
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                                         text[end] == '-'))
                ++end;
            const std::string word = text.substr(i, end - i);
            const auto keyword = keywords.find(word);
            // Keyword lookup is case-sensitive; any other word becomes a name.
            if (keyword != keywords.end()) {
                out.Plain(keyword->second);
            } else {
                out.Name(word);
            }
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') {
            size_t end = i + 1;
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                         text[end] == 'e' || text[end] == 'E' || text[end] == '-'))
                ++end;
            const std::string number = text.substr(i, end - i);
            // No dot or exponent marks an integer; strtoll's result is truncated to 32 bits, so -1
            // is written as 0xFFFFFFFF.
            if (number.find_first_of(".eE") == std::string::npos) {
                out.Integer(static_cast<uint32_t>(std::strtoll(number.c_str(), nullptr, 10)));
            } else {
                out.Float(std::strtod(number.c_str(), nullptr));
            }
            i = end;
        } else {
            // Any other character ends the conversion with an empty string.
            return {};
        }
    }
    // Writes any numbers still pending at the end.
    out.Flush();
    return out.bytes();
}

std::string ReadWholeFile(const std::string& path) {
    // Binary mode keeps the bytes unchanged; a file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CubeTextPath() {
    // The fixture directory macro joined with cube.x.
    return std::string(OSSIANT_MESH_FIXTURES) + "/cube.x";
}

}  // namespace mesh_test
