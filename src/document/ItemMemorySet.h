#pragma once

#include "base/MemorySet.h"
#include "resources/ResourceKind.h"

#include <cstddef>

class CDocView;
class CResource;

// The memory images with the calibration items defined over them, as a part of the document
// that reads both sees the project (the comparison of memory 1 with a reference): the
// memory set, each kind's list and the hints to its views, without the rest of the document.
class CItemMemorySet : public CMemorySet {
public:
    // A view hears every hint the document sends from here on, until it is detached.
    virtual void AttachView(CDocView* pView) = 0;
    virtual void DetachView(CDocView* pView) = 0;
    virtual size_t ItemCount(ResourceKind kind) const = 0;
    // The item at nIndex of the kind's list, none beyond its end.
    virtual CResource* ItemAt(ResourceKind kind, size_t nIndex) const = 0;
    // Several list changes as one: the views hear hints 140 and 141 around them (nested
    // pairs once).
    virtual void BeginListsChange() = 0;
    virtual void EndListsChange() = 0;
};

// One change of many items, announced once (hints 140 and 141) for the scope.
class CListsChange {
public:
    explicit CListsChange(CItemMemorySet& doc) : m_doc(doc) { m_doc.BeginListsChange(); }
    ~CListsChange() { m_doc.EndListsChange(); }
    CListsChange(const CListsChange&) = delete;
    CListsChange& operator=(const CListsChange&) = delete;

private:
    CItemMemorySet& m_doc;
};
