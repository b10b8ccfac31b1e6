#pragma once

#include "io/XdfModel.h"

#include <string>

// Reads UTF-8 XDF text (see XdfText.h) with the XML parser into an XdfDefinition. False,
// with the reason in strError, when the text is not well-formed XML (a truncated file among
// them), nests deeper than any definition does, or has no XDFFORMAT element.
bool ReadXdfDefinition(std::string& strText, XdfDefinition& def, std::string& strError);

// An XDF number: "0x" hexadecimal or decimal, blanks around it allowed; saturates to 64 bits.
std::optional<long long> ParseXdfInteger(const char* pszText);
