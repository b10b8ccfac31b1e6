#pragma once

#include <cstdint>
#include <span>
#include <string>

// The bytes of an XDF file as UTF-8 text for the XML parser: a UTF-8 or UTF-16 byte-order
// mark is dropped and UTF-16 (also without a mark, recognised by its zero bytes around the
// first "<") is converted; bytes that are not UTF-8 are read as Windows-1252, as the editors
// that write these files do. A file that is empty or holds binary data (an encoded XDF
// definition, an image) is refused: false, with the reason in strError.
bool DecodeXdfText(std::span<const uint8_t> bytes, std::string& strText, std::string& strError);
// The same on the file's bytes held in strText, decoded where they are.
bool DecodeXdfText(std::string& strText, std::string& strError);
