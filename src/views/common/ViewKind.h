#pragma once

#include "views/common/MenuTable.h"

#include <QString>

#include <functional>
#include <vector>

class COrvelDoc;
class CViewBase;

// One kind of view window: how to make the view, the caption suffix its frame starts
// with, the kind number that names its menu and key table, and the window command
// that opens it. The shell keeps one registry of these for the whole program.
struct CViewKind {
    int nId = 0;          // the kind number: menu id and key-table id (ViewKindId)
    QString strCaption;   // caption suffix the frame starts with ("Overview")
    int nOpenCommand = 0; // window command that opens the kind ("New Param" 32782)
    std::function<CViewBase*(COrvelDoc& doc)> factory;
    CMenuTable menu; // menu nId
    CKeyTable keys;  // key table nId; empty when the kind has none
};

class CViewRegistry {
public:
    // A later registration of the same id replaces the earlier one.
    void Register(CViewKind kind);
    const CViewKind* Find(int nId) const;
    const CViewKind* FindByOpenCommand(int nCommand) const;
    const std::vector<CViewKind>& Kinds() const { return m_kinds; }

private:
    std::vector<CViewKind> m_kinds;
};
