#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The .tvp project file: a 32-bit little-endian format number 41, the string
// "ZOLK Project", the definition path and the eight slot paths. Strings carry a length
// prefix (one byte below 255; 0xFF and a 16-bit length below 65534; 0xFF 0xFFFF and a
// 32-bit length beyond) and single-byte characters; on reading, 0xFF 0xFFFE announces a
// string of 16-bit characters (its own prefix follows).
namespace ProjectFile {

constexpr int32_t kFormatNumber = 41;
inline constexpr const char* kHeader = "ZOLK Project";
constexpr int kSlotCount = 8;

struct Content {
    std::string strResDefPath;
    std::array<std::string, kSlotCount> strImagePaths;
};

enum class ParseResult { Ok, WrongFormat, Damaged };

void AppendString(std::vector<uint8_t>& out, const std::string& str);
std::vector<uint8_t> Build(const Content& content);
// WrongFormat: the format number or header differs (the rest is not read); Damaged: the
// bytes end inside an element.
ParseResult Parse(const std::vector<uint8_t>& bytes, Content& content);

} // namespace ProjectFile
