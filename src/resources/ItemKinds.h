#pragma once

#include "base/ViewOpener.h"
#include "resources/ResourceKind.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CMemorySet;
class CResource;

// What the program knows about one kind of calibration item, in one place: the definition
// file reader and writer, the document's lists, the overview, the exports, the batch front
// end and the hex view read a kind's words, hints and bits from here.
struct ItemKindTraits {
    ResourceKind kind;
    std::string_view strSection;  // the definition file's section word: "BEGIN PARAM"
    std::string_view strCliWord;  // the batch front end's word: "param"
    std::string_view strSingular; // "Parameter" (the overview's "New Parameter")
    std::string_view strPlural;   // "Parameters" (the overview's category)
    std::string_view strIdPrefix; // a default ID's prefix: "P" for "P_1234"
    int nAddedHint;               // an item appended to the kind's list
    int nChangedHint;             // an item's definition or values changed
    int nGoingHint;               // an item about to be deleted (still alive)
    uint8_t nUsageBit;            // the item's bits in the usage map; 0: it owns no bytes
    ViewKind viewKind;            // the view that shows the item
    bool bSorted;                 // takes part in Sort by Name / Address and Delete Duplicates
    bool bExported;               // takes part in the text exports
    bool bDefineWhenNew;          // the overview's "New" opens the definition dialog at once
    // A new item of the kind with its defaults, reading and writing through pMem.
    std::unique_ptr<CResource> (*pCreate)(CMemorySet* pMem);
};

// The kind's row; every ResourceKind has one, in kResourceKinds order.
const ItemKindTraits& KindTraits(ResourceKind kind);

// The kind whose section word (or batch word) equals strWord exactly; false when none does.
bool KindOfSection(std::string_view strWord, ResourceKind& kind);
bool KindOfCliWord(std::string_view strWord, ResourceKind& kind);
