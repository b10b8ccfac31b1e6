/*
 * Turns key tables into the lines of a shortcut list and finds the name each command is shown
 * under. KeyboardShortcuts runs AddTable over the kind's table and then the main one, both into
 * the same vector, so a command bound in both gets one line. For a new line AddTable asks
 * CommandTitle, which searches the menus with FindEntry and cleans the text with CommandNameOf.
 */
#include "shell/KeyboardShortcuts.h"

#include "views/common/MenuTable.h"
#include "views/common/ViewKind.h"
#include "views/overview/OverviewView.h"

#include <QKeySequence>
#include <QStringList>

#include <algorithm>

namespace {

// Searches depth first in menu order and returns a pointer into items, so the table must outlive
// the result. An entry without text is passed over, but its children are still searched.
const CMenuItem* FindEntry(const std::vector<CMenuItem>& items, int nId) {
    for (const CMenuItem& item : items) {
        if (item.nId == nId && !item.strText.isEmpty()) return &item;
        if (const CMenuItem* p = FindEntry(item.children, nId)) return p;
    }
    return nullptr;
}

// Adds the table's keys, but for those in taken (a window's own key wins over the same key
// of the keys that apply everywhere, as the windows bind them).
void AddTable(std::vector<CShortcutLine>& lines, const CKeyTable& keys, const CViewKind* pKind,
              const CKeyTable& taken = {}) {
    for (const CKeyBinding& binding : keys) {
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const CKeyBinding& t) { return t.key == binding.key; }))
            continue;
        const QString key = binding.key.toString(QKeySequence::NativeText);
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const CShortcutLine& l) { return l.nId == binding.nId; });
        if (it == lines.end()) {
            lines.push_back({key, CommandTitle(pKind, binding.nId), binding.nId});
        } else if (!it->strKeys.split(", ").contains(key)) {
            it->strKeys += ", " + key;
        }
    }
}

} // namespace

QString CommandNameOf(const QString& strMenuText) {
    QString strText = strMenuText.section('\t', 0, 0).trimmed();
    if (strText.endsWith("...")) strText.chop(3);
    QString strName;
    for (int i = 0; i < strText.size(); ++i) {
        if (strText[i] == '&') {
            // A lone "&" at the very end marks no character and is dropped.
            if (i + 1 == strText.size()) break;
            ++i; // "&x" is x with a mnemonic, "&&" an ampersand
        }
        strName += strText[i];
    }
    return strName.trimmed();
}

QString CommandTitle(const CViewKind* pKind, int nId) {
    if (const CMenuItem* p = pKind ? FindEntry(pKind->menu, nId) : nullptr)
        return CommandNameOf(p->strText);
    // Named locals keep both tables alive while p points into them.
    const CMenuTable overview = OverviewMenu(), main = MenuParts::MainMenu();
    if (const CMenuItem* p = FindEntry(overview, nId)) return CommandNameOf(p->strText);
    if (const CMenuItem* p = FindEntry(main, nId)) return CommandNameOf(p->strText);
    return QString("Command %1").arg(nId);
}

std::vector<CShortcutLine> KeyboardShortcuts(const CViewKind* pKind) {
    std::vector<CShortcutLine> lines;
    if (pKind) AddTable(lines, pKind->keys, pKind);
    AddTable(lines, MenuParts::MainKeys(), pKind, pKind ? pKind->keys : CKeyTable{});
    return lines;
}
