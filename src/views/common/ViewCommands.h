#pragma once

#include "views/common/MenuTable.h"

#include <functional>
#include <initializer_list>
#include <vector>

// The commands a view carries out itself, declared in one table: each with its menu entry
// (the text its kind's pop-up shows; none for a command given only by keys or by the
// view's own controls), the keys that give it and, in the view's typed table
// (CViewCommandTable), the rules that enable and check it and the handler that carries it
// out. The kind takes its pop-up entries and key table from the table and the view answers
// every command question from it (CCommandTableView), so a menu entry or key of the view can
// never miss its handler, nor the view claim a command no menu or key gives.
class CViewCommands {
public:
    struct CEntry {
        int nId = 0;
        const char* pszText = nullptr; // the menu entry; nullptr: in no menu
        std::vector<QKeySequence> keys;
        bool bRadio = false; // its check mark is a radio mark (one of a group)
    };

    CViewCommands(std::initializer_list<CEntry> entries) : m_entries(entries) {}
    virtual ~CViewCommands() = default;

    bool Handles(int nId) const { return Find(nId) >= 0; }
    bool IsRadio(int nId) const;
    // The menu entry of a command of the table; a separator for any other id.
    CMenuItem Item(int nId) const;
    // The menu entries of every command of the table that has a menu text, in table order.
    std::vector<CMenuItem> MenuItems() const;
    // Every key of the table, in table order.
    CKeyTable Keys() const;
    const std::vector<CEntry>& Entries() const { return m_entries; }
    // Whether the table carries the command's handler (a typed table's row should, always).
    virtual bool HasHandler(int /*nId*/) const { return false; }

protected:
    explicit CViewCommands(std::vector<CEntry> entries) : m_entries(std::move(entries)) {}
    // The command's row in the table, -1 for a command not in it.
    int Find(int nId) const;

private:
    std::vector<CEntry> m_entries;
};

// The words a command table is written in: a key, its modifiers, and the radio mark.
namespace CommandKeys {
using K = QKeySequence;
constexpr auto kCtrl = Qt::ControlModifier, kPad = Qt::KeypadModifier, kAlt = Qt::AltModifier,
               kShift = Qt::ShiftModifier;
constexpr bool kRadio = true;
} // namespace CommandKeys

// A view's command table with its rules: a row is the command's entry and
//   enabled  whether it can be given now (none: always),
//   checked  whether its entry shows the check mark (none: never),
//   execute  what it does; asked only while the command is enabled, as a menu entry may be
//            stale and keys arrive without one.
// Each rule is given the view and the command's id, so one rule can serve a group (a member
// function taking the id does as well as a lambda):
//   {{MapCmd::kGraphRows, "Graph Ro&ws\tF7", {QKeySequence(Qt::Key_F7)}, kRadio},
//    {kHasMap, kIsGraphType, kSetGraphType}},
template <class TView> class CViewCommandTable final : public CViewCommands {
public:
    using CRule = std::function<bool(const TView&, int)>;
    using CHandler = std::function<void(TView&, int)>;
    struct CRules {
        CRule enabled;
        CRule checked;
        CHandler execute;
    };
    struct CRow {
        CEntry entry;
        CRules rules;
    };

    CViewCommandTable(std::initializer_list<CRow> rows) : CViewCommands(EntriesOf(rows)) {
        for (const CRow& row : rows)
            m_rules.push_back(row.rules);
    }

    bool IsEnabled(const TView& view, int nId) const {
        const int i = Find(nId);
        return i >= 0 && (!m_rules[i].enabled || m_rules[i].enabled(view, nId));
    }
    bool IsChecked(const TView& view, int nId) const {
        const int i = Find(nId);
        return i >= 0 && m_rules[i].checked && m_rules[i].checked(view, nId);
    }
    // Carries the command out when it is enabled; false when it was not (or is not the
    // view's).
    bool Execute(TView& view, int nId) const {
        if (!IsEnabled(view, nId)) return false;
        const CHandler& execute = m_rules[Find(nId)].execute;
        if (execute) execute(view, nId);
        return true;
    }
    bool HasHandler(int nId) const override {
        const int i = Find(nId);
        return i >= 0 && static_cast<bool>(m_rules[i].execute);
    }

private:
    static std::vector<CEntry> EntriesOf(std::initializer_list<CRow> rows) {
        std::vector<CEntry> entries;
        for (const CRow& row : rows)
            entries.push_back(row.entry);
        return entries;
    }

    std::vector<CRules> m_rules; // parallel to Entries()
};
