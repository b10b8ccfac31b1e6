#pragma once

#include "core/TokenFile.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

// Reads a section body: the name line into strName, then key tokens until the key "END"
// (which must be in the table) or the end of the file. Tokens that are not keys are dropped
// one by one; onKey gets the table index of every other key and reads its value.
void ReadSection(CTokenFile& file, std::span<const std::string_view> keys, std::string& strName,
                 const std::function<void(int)>& onKey);
