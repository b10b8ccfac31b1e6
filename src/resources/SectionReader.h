#pragma once

#include "base/TokenFile.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

class CResource;

// Reads a section body: the name line into the item's name, then key tokens until the key
// "END" (which must be in the table) or the end of the file. Tokens that are not keys are
// dropped one by one. The keys every kind shares (ID, LEVEL, KESTROM, where the table has
// them) are read here; onKey gets the table index of every other key and reads its value.
void ReadSection(CTokenFile& file, std::span<const std::string_view> keys, CResource& item,
                 const std::function<void(int)>& onKey);

// LEVEL: an integer kept within the four user levels (a file's 9 is Genius, -1 Basic), so
// every level shown or compared is one of 0..3.
void ReadLevel(CTokenFile& file, int& nLevel);
