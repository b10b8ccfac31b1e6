#pragma once

#include <memory>

class CMemorySet;
class CResource;

// A new item of each kind with its defaults, reading and writing through pMem: the makers
// the kinds' table (ItemKinds.cpp) points at. Each is defined with its kind's class, so the
// table includes none of the kinds and the kinds can read their words from the table.
std::unique_ptr<CResource> MakeParam(CMemorySet* pMem);
std::unique_ptr<CResource> MakeMap(CMemorySet* pMem);
std::unique_ptr<CResource> MakeFunc(CMemorySet* pMem);
std::unique_ptr<CResource> MakeChecksum(CMemorySet* pMem);
std::unique_ptr<CResource> MakePatch(CMemorySet* pMem);
