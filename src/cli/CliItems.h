#pragma once

#include "resources/Scaling.h"

#include <string>

class COrvelDoc;
class CResource;

// An item of a project as the batch commands name it.
struct CliItem {
    ResourceKind kind = ResourceKind::Param;
    CResource* pItem = nullptr;
};

// The item whose ID equals strText, else the first whose name does (parameters, maps,
// functions, checksums in list order); pItem is null when there is none.
CliItem FindCliItem(const COrvelDoc& doc, const std::string& strText);
// "param", "map", "func", "checksum".
const char* CliKindWord(ResourceKind kind);
