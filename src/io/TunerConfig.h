#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reader of the memory emulator tool's configuration file (.dat): a 280-byte header, then a
// body stored in reverse byte order and scrambled byte by byte. Unscrambled, the body is
// text: a first line whose first number N says N - 1 item lines follow, each with nineteen
// blank-separated fields.

// One item line. Fields a short line does not reach stay 0 or empty.
struct TunerItemRecord {
    int nNumber = 0;       // 1 (not used)
    int nAddress = 0;      // 2 the control unit's address of the first element
    std::string strId;     // 3 at most 23 characters
    std::string strName;   // 4 at most 63 characters, "_" for blanks
    int nRows = 0;         // 5 map rows / function points / 0 for a parameter
    int nCols = 0;         // 6 map columns, 0 for the other kinds
    int nElementSize = 0;  // 7 bytes per element (above 1: two)
    int nSigned = 0;       // 8 values (function: x values) signed
    int nBinaryPoint = 0;  // 9 raw / 2^s for s > 0, raw * 2^-s otherwise
    int nField10 = 0;      // 10 not used
    int nYSigned = 0;      // 11 function: y values signed
    int nYBinaryPoint = 0; // 12 function: y binary point
    int nField13 = 0;      // 13 not used
    int nColLink = 0;      // 14 1-based record number naming the column labels, 0 none
    int nRowLink = 0;      // 15 the same for the rows
    std::string strText1;  // 16 map: row name; function: x label
    std::string strText2;  // 17 map: column name; function: y label
    std::string strText3;  // 18 not used
    int nField19 = 0;      // 19 not used
};

constexpr size_t kTunerHeaderBytes = 280;

// Undoes the tool's scrambling of one body byte at nPosition of the reversed body of
// nLength bytes. The tool's own transform (a bit permutation combined with a term of the
// position's complement) belongs here; until it is supplied, bytes pass unchanged.
uint8_t UnscrambleConfigByte(uint8_t nByte, size_t nPosition, size_t nLength);

using ConfigUnscrambler = uint8_t (*)(uint8_t nByte, size_t nPosition, size_t nLength);

// The body text: bytes after the header, reversed, then unscrambled.
std::string DecodeTunerBody(const std::vector<uint8_t>& file, ConfigUnscrambler unscramble);

// Splits the body into lines and reads the records. False when the first line does not
// give a positive count (records then empty); otherwise the records of the item lines
// present, at most N - 1.
bool ParseTunerBody(const std::string& body, std::vector<TunerItemRecord>& records);

// One item line read with "%i %i %23s %63s %i %i %i %i %i %i %i %i %i %i %i %23s %23s %23s %i".
TunerItemRecord ParseTunerItemLine(std::string_view line);
