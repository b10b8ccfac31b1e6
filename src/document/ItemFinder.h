#pragma once

#include <string>
#include <string_view>
#include <vector>

class COrvelDoc;
class CResource;

// Where a search text was found in an item: the first of its texts that holds it, in the
// order the overview shows them.
enum class FoundIn { kName, kId, kDescription, kUnits, kCategory };

struct CItemMatch {
    CResource* pItem = nullptr;
    FoundIn where = FoundIn::kName;
};

// Finds the calibration items whose name, ID, description, units or categories hold a
// search text, ignoring the case of letters. The items shown at the document's level are
// taken, kind by kind in the order of the kinds' table and each kind in list order. Their
// texts are kept in lower case, made once for a definition (Rebuild); each search scans
// those, and a text that extends the one before scans only its matches, as typing does.
class CItemFinder {
public:
    // Takes the document's items as they are now; call again after any change of the
    // definition or the level (the matches hold the items' addresses).
    void Rebuild(const COrvelDoc& doc);
    // The matches of strText (every item for an empty text).
    const std::vector<CItemMatch>& Find(std::string_view strText);
    const std::vector<CItemMatch>& Matches() const { return m_matches; }
    size_t ItemCount() const { return m_entries.size(); }

private:
    struct CEntry {
        CResource* pItem;
        // The lower-case texts, one per FoundIn (the categories joined by line breaks).
        std::string texts[5];
    };
    void Scan(const std::vector<size_t>& candidates, const std::string& strLower);

    std::vector<CEntry> m_entries;
    std::string m_strLast;              // the lower-case text of the last search
    std::vector<size_t> m_matchIndexes; // its matches, as indexes into m_entries
    std::vector<CItemMatch> m_matches;
    bool m_bSearched = false;
};

// Lower-case ASCII letters of strText; every other byte as it is.
std::string LowerText(std::string_view strText);
