// The links of items' equations: checking and binding them, the values they read, and the
// hints that show dependent items again when a linked value changes.
#include "document/OrvelDoc.h"
#include "resources/ItemKinds.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"
#include "resources/ValueDef.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// One definition with an equation, seen from its item; a function can appear once per axis. The
// pointers are borrowed from the item lists and hold only until those change.
struct EquationUser {
    CResource* pItem;
    CValueDef* pDef;
    std::string strAxis; // "" or "X" / "Y" of a function
};

std::vector<EquationUser> EquationUsers(const std::array<ItemVector, kResourceKindCount>& items) {
    std::vector<EquationUser> users;
    for (const ItemVector& list : items)
        for (const auto& item : list)
            for (const CResource::ValueDefEntry& e : item->ValueDefs())
                if (e.pDef->HasEquation()) users.push_back({item.get(), e.pDef, e.pszPrefix});
    return users;
}

std::string ItemName(const CResource& item, const std::string& strAxis) {
    std::string text =
        std::string(KindTraits(item.Kind()).strCliWord) + " \"" + item.m_strName + "\"";
    if (!strAxis.empty()) text += " (" + strAxis + " axis)";
    return text;
}

} // namespace

// What the index and the watches were made from: list edits and item hints, and the number
// of items (the history takes items out of the lists after their last hint).
uint64_t COrvelDoc::LinkGeneration() const {
    uint64_t nItems = 0;
    for (const ItemVector& list : m_Items)
        nItems += list.size();
    // Either counter moving changes the upper half, and the item count sits in the lower: 3 edits,
    // 2 hints and 10 items give 5 in the upper 32 bits and 10 in the lower.
    return (static_cast<uint64_t>(m_nListEdits + m_nItemHints) << 32) ^ nItems;
}

const CParamRes* COrvelDoc::LinkedParam(const std::string& strId) const {
    const uint64_t nGeneration = LinkGeneration();
    if (!m_bLinkIndexValid || m_nLinkIndexGeneration != nGeneration) {
        m_paramsById.clear();
        for (const auto& p : m_Params)
            m_paramsById.emplace(p->m_strId, p.get()); // the first of a repeated ID
        m_nLinkIndexGeneration = nGeneration;
        m_bLinkIndexValid = true;
        // The watches were resolved through the old index, so they go stale with it.
        m_bWatchesValid = false;
    }
    const auto it = m_paramsById.find(strId);
    return it == m_paramsById.end() ? nullptr : it->second;
}

double COrvelDoc::LinkedValue(const std::string& strId, int nSlot) const {
    const CParamRes* p = LinkedParam(strId);
    return p ? p->GetEng(nSlot) : NAN;
}

// Works in passes: parse and check each equation, look for cycles, then bind. A refused equation
// adds one message and loses any binding it had, while the others are still bound.
std::vector<std::string> COrvelDoc::BindEquations() {
    std::vector<std::string> problems;
    const std::vector<EquationUser> users = EquationUsers(m_Items);
    std::vector<CEquation> parsed(users.size());
    std::vector<bool> ok(users.size(), true);
    // Each equation on its own: it must parse, and every link by item name a parameter.
    for (size_t i = 0; i < users.size(); ++i) {
        const EquationUser& u = users[i];
        std::string why;
        if (u.pDef->m_links.size() > CEquationBinding::kMaxLinks)
            why = "has more than " + std::to_string(CEquationBinding::kMaxLinks) + " links";
        else if (!parsed[i].Parse(u.pDef->m_strEquation, LinkNames(u.pDef->m_links), why))
            why = "\"" + u.pDef->m_strEquation + "\" " + why;
        // Only the first reason found is reported, and a link by address needs no parameter.
        for (const EquationLink& l : u.pDef->m_links)
            if (why.empty() && !l.ByAddress() && !LinkedParam(l.strItemId))
                why = "links to \"" + l.strItemId + "\", which is no parameter";
        if (!why.empty()) {
            ok[i] = false;
            problems.push_back(ItemName(*u.pItem, u.strAxis) + ": its equation " + why);
        }
    }
    // Parameters linking to parameters form a graph: a parameter on a cycle is refused.
    std::map<const CResource*, size_t> userOf;
    // Links by ID lead only to parameters, so maps and functions can't lie on a cycle and stay out
    // of the search.
    for (size_t i = 0; i < users.size(); ++i)
        if (users[i].pItem->Kind() == ResourceKind::Param) userOf[users[i].pItem] = i;
    std::vector<int> state(users.size(), 0); // 0 not seen, 1 on the path, 2 done
    std::vector<size_t> path;
    std::set<size_t> onCycle;
    // Depth-first walk along the links; path holds the chain from the starting parameter to i.
    auto visit = [&](auto&& self, size_t i) -> void {
        state[i] = 1;
        path.push_back(i);
        for (const EquationLink& l : users[i].pDef->m_links) {
            if (l.ByAddress()) continue;
            // A missing parameter gives null and one without an equation has no entry: either way
            // the chain ends here.
            const auto it = userOf.find(LinkedParam(l.strItemId));
            if (it == userOf.end()) continue;
            // The target is still on the path, so the stretch from it to the end is a cycle. With
            // A linking to B, B to C and C back to B, path is A, B, C: B and C are marked, and A,
            // which only leads in, is not.
            if (state[it->second] == 1) {
                for (auto p = std::find(path.begin(), path.end(), it->second); p != path.end(); ++p)
                    onCycle.insert(*p);
            } else if (state[it->second] == 0) {
                self(self, it->second);
            }
        }
        path.pop_back();
        state[i] = 2;
    };
    for (size_t i = 0; i < users.size(); ++i)
        if (state[i] == 0 && userOf.count(users[i].pItem)) visit(visit, i);
    for (size_t i : onCycle) {
        if (!ok[i]) continue;
        ok[i] = false;
        problems.push_back(ItemName(*users[i].pItem, users[i].strAxis) +
                           ": its equation's links form a cycle");
    }
    for (size_t i = 0; i < users.size(); ++i) {
        CValueDef& def = *users[i].pDef;
        if (ok[i])
            def.m_pEquation =
                std::make_shared<CEquationBinding>(std::move(parsed[i]), def.m_links, this);
        else
            def.m_pEquation.reset();
    }
    // Binding doesn't change the generation, so only this flag makes NotifyLinkedValues rebuild
    // the watches.
    m_bWatchesValid = false;
    return problems;
}

void COrvelDoc::NotifyLinkedValues(int nOffset) {
    const uint64_t nGeneration = LinkGeneration();
    if (!m_bWatchesValid || m_nWatchGeneration != nGeneration) {
        // Which bytes each bound equation reads, through every link of a chain.
        m_linkWatches.clear();
        const std::vector<EquationUser> users = EquationUsers(m_Items);
        for (const EquationUser& u : users) {
            if (!u.pDef->m_pEquation) continue;
            std::vector<const CValueDef*> todo = {u.pDef};
            std::set<const CValueDef*> seen;
            while (!todo.empty() && seen.size() <= users.size()) {
                const CValueDef* def = todo.back();
                todo.pop_back();
                // Two paths to the same parameter, or links in a circle, reach a definition again;
                // it is expanded once.
                if (!seen.insert(def).second) continue;
                for (const EquationLink& l : def->m_links) {
                    if (l.ByAddress()) {
                        m_linkWatches.push_back(
                            {l.nAddress, DataTypeCodes::AccessWidth(l.nType), u.pItem});
                    } else if (const CParamRes* p = LinkedParam(l.strItemId)) {
                        m_linkWatches.push_back(
                            {p->m_nAddress, DataTypeCodes::AccessWidth(p->m_nType), u.pItem});
                        // The item also depends on what this parameter reads: if a map links to P
                        // and P to Q, a changed byte of Q must show the map again.
                        if (p->HasEquation()) todo.push_back(p);
                    }
                }
            }
        }
        // Set only after the loop, because LinkedParam clears the flag when it rebuilds the index.
        m_bWatchesValid = true;
        m_nWatchGeneration = nGeneration;
    }
    if (m_linkWatches.empty()) return;
    // Collected before any hint goes out, as a view's reaction could lead back here and rebuild
    // m_linkWatches during the walk. An item reading the byte through several links is told once.
    std::vector<CResource*> dependants;
    // A width of 2 at address 100 covers offsets 100 and 101. The end is computed in long long so
    // that a high address can't overflow an int.
    for (const LinkWatch& w : m_linkWatches)
        if (static_cast<long long>(nOffset) >= w.nAddress &&
            static_cast<long long>(nOffset) < static_cast<long long>(w.nAddress) + w.nBytes &&
            std::find(dependants.begin(), dependants.end(), w.pItem) == dependants.end())
            dependants.push_back(w.pItem);
    for (CResource* p : dependants)
        Notify(nullptr, HINT_LINKED_VALUES, p);
}
