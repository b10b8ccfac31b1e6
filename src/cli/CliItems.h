#pragma once

#include "resources/Scaling.h"

#include <string>

class COrvelDoc;
class CResource;

// An item of a project as the batch commands name it.
struct CliItem {
    ResourceKind kind = ResourceKind::Param;
    CResource* pItem = nullptr;
    std::string strError; // without an item: why ("no item 'X'", or the items X names)
};

// The one item whose ID equals strText, else the one whose name does. Where none does, or
// several do (two items of one ID or name), pItem is null and strError says so, listing
// the candidates (kind, ID and name, one per line) so the user can name one: an input error.
CliItem FindCliItem(const COrvelDoc& doc, const std::string& strText);
// "param", "map", "func", "checksum".
const char* CliKindWord(ResourceKind kind);
