// Hex Search and the commands that define new items at the caret.
#include "views/hex/HexView.h"

#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/Scaling.h"
#include "views/common/TypedAddress.h"
#include "views/common/ViewServices.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

// Tokens are separated by characters up to the space; each is a number in the view's radix
// accumulated in 16 bits, where A-F count 10-15 also in decimal and other characters only
// shift the value.
std::vector<uint8_t> CHexView::ParsePattern(const QString& strText) const {
    // An empty or blank text gives an empty pattern, which SearchFor takes as nothing to look for.
    std::vector<uint8_t> pattern;
    const unsigned nRadix = m_bDecimal ? 10 : 16;
    const size_t nBytes = m_nDataType == 0 ? 1 : 2;
    const qsizetype nLength = strText.size();
    qsizetype i = 0;
    while (i < nLength) {
        while (i < nLength && strText[i].unicode() <= 32)
            ++i;
        if (i >= nLength) break;
        uint16_t v = 0;
        for (; i < nLength && strText[i].unicode() > 32; ++i) {
            const char16_t ch = strText[i].unicode();
            // The cast keeps the low 16 bits, so in hex "12345" ends as 2345. Because the shift
            // comes before the digit test, "1G2" gives 102, and in decimal "1A" gives 1 * 10 + 10
            // = 20.
            v = static_cast<uint16_t>(v * nRadix);
            if (ch >= '0' && ch <= '9') v = static_cast<uint16_t>(v + (ch - '0'));
            if (ch >= 'A' && ch <= 'F') v = static_cast<uint16_t>(v + (ch - 'A' + 10));
            if (ch >= 'a' && ch <= 'f') v = static_cast<uint16_t>(v + (ch - 'a' + 10));
        }
        // The limit is tested for the whole value, so a word is never cut in half; the tokens
        // after it are dropped.
        if (pattern.size() + nBytes > static_cast<size_t>(kMaxPattern)) break;
        const auto lo = static_cast<uint8_t>(v & 0xFF);
        const auto hi = static_cast<uint8_t>(v >> 8);
        // Byte mode keeps the low byte alone: "1FF" becomes FF. The word modes turn "1234" into 12
        // 34 for type 1 and into 34 12 for type 2, the same byte orders that FormatCell reads.
        if (m_nDataType == 0) {
            pattern.push_back(lo);
        } else if (m_nDataType == 1) {
            pattern.push_back(hi);
            pattern.push_back(lo);
        } else {
            pattern.push_back(lo);
            pattern.push_back(hi);
        }
    }
    return pattern;
}

// Returns false after showing the reason when the text yields no offset; the caret and selection
// then stay as they were.
bool CHexView::GoToAddress(const QString& strText) {
    std::string strWhy;
    const std::optional<int> offset = OffsetOfTypedAddress(*Document(), strText, strWhy);
    if (!offset) {
        ViewServices().Prompts().ShowMessage(strWhy);
        return false;
    }
    SetCaret(*offset);
    return true;
}

// Searches image 0 forward from the low end of the selection, without wrapping round to the start.
// A match at that very position counts. When nothing is found the selection is left alone.
bool CHexView::SearchFor(const QString& strText) {
    const std::vector<uint8_t> pattern = ParsePattern(strText);
    if (pattern.empty()) return false;
    const COrvelDoc& doc = *Document();
    if (doc.m_nCount <= 0) return false;
    const std::vector<uint8_t>& data = doc.m_Image[0].m_pData;
    // The recorded size and the buffer's length are separate values; taking the smaller keeps the
    // iterators below inside the buffer.
    const size_t nSize = std::min(static_cast<size_t>(std::max(0, doc.m_nSize)), data.size());
    const size_t nStart = static_cast<size_t>(std::max(0, m_nSelStart));
    // The order matters: once nStart is known to be below nSize, the unsigned subtraction can't
    // wrap.
    if (nStart >= nSize || pattern.size() > nSize - nStart) return false;
    const auto first = data.begin();
    const auto last = data.begin() + static_cast<std::ptrdiff_t>(nSize);
    // The searcher holds iterators into pattern, so pattern must outlive it. Its skip table is
    // built once here and serves again when the loop resumes.
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    // A pattern ending at the image's last byte is found too. Word modes match only at whole
    // words from the start.
    for (auto from = first + static_cast<std::ptrdiff_t>(nStart); from < last;) {
        const auto found = std::search(from, last, searcher);
        if (found == last) return false;
        const size_t nAt = static_cast<size_t>(found - first);
        // Distances count from the search start: from 0x10, a hit at 0x13 is 3 bytes off and so
        // straddles two words. The search resumes one byte further, at 0x14, not behind the hit,
        // because matches can overlap.
        if (m_nCellBytes == 2 && (nAt - nStart) % 2 != 0) {
            from = found + 1;
            continue;
        }
        const int a = static_cast<int>(nAt);
        // The caret must be set first, since ExtendSelection anchors at it. A four-byte hit at
        // 0x20 then selects 0x20 to 0x23.
        SetCaret(a);
        // The selection covers exactly the pattern's bytes.
        ExtendSelection(a + static_cast<int>(pattern.size()) - 1);
        SetTopAddress(a);
        return true;
    }
    return false;
}

// Adds one item to the document, fills it from the caret or selection, and names and announces it
// last. An id without a case leaves through the default before pNew is used.
void CHexView::CreateItem(int nId) {
    COrvelDoc& doc = *Document();
    const int nCaret = m_nCaret;
    const bool bOneByte = m_nSelStart == m_nSelEnd;
    // Widened before subtracting, so that the + 1 can't overflow an int.
    const long long nSelected = static_cast<long long>(m_nSelEnd) - m_nSelStart + 1;
    // Tables start at the selection's low end, whichever way it was made.
    const int nFrom = m_nSelStart;
    CResource* pNew = nullptr;
    switch (nId) {
    case HexCmd::kParamByte:
    case HexCmd::kParamWord: {
        CParamRes* p = doc.AddParam();
        pNew = p;
        // A parameter sits at the caret, which stays put while a selection grows. With the caret
        // at 0x20 and the selection drawn back to 0x10, a parameter lands at 0x20 but a table at
        // 0x10.
        p->m_nAddress = nCaret;
        // Word items get 0x22, the type AdjustSelection uses for cells with the low byte first,
        // whichever data type the view is showing.
        p->m_nType = nId == HexCmd::kParamByte ? 0x01 : 0x22;
        p->m_strFormat = nId == HexCmd::kParamByte ? "%3.0f" : "%5.0f";
        break;
    }
    case HexCmd::kMapByte: {
        CMapRes* p = doc.AddMap();
        pNew = p;
        const int n = bOneByte ? 2 : static_cast<int>(std::min<long long>(nSelected, INT_MAX));
        // The row count is rounded up: 40 bytes in a view of 16 columns make 39 / 16 + 1 = 3 rows,
        // so the last row may reach past the selection. Up to 16 bytes stay in a single row.
        if (n > m_nColumns) {
            p->m_nRows = (n - 1) / m_nColumns + 1;
            p->m_nCols = m_nColumns;
        } else {
            p->m_nRows = 1;
            p->m_nCols = n;
        }
        // A row step equal to the column count, with a column step of 1, lays the rows back to
        // back in memory.
        p->m_nRowStep = p->m_nCols;
        p->m_nColStep = 1;
        p->m_nAddress = nFrom;
        p->m_nType = 0x01;
        p->m_strFormat = "%3.0f";
        p->m_dMin = 0.0;
        p->m_dMax = 250.0;
        break;
    }
    case HexCmd::kFuncByte:
    case HexCmd::kFuncWord: {
        const bool bWord = nId == HexCmd::kFuncWord;
        CFuncRes* p = doc.AddFunc();
        pNew = p;
        // A point is an x and a y value, 2 bytes together or 4 for words. Sixteen selected bytes
        // give 8 or 4 points, and a remainder is dropped.
        p->m_nSize = bOneByte ? 4 : static_cast<int>(nSelected / (bWord ? 4 : 2));
        p->m_X.m_nAddress = nFrom;
        // The pairs are interleaved, so y starts one value behind x and both axes share a step as
        // long as one pair.
        p->m_Y.m_nAddress = nFrom + (bWord ? 2 : 1);
        for (FuncAxis* pAxis : {&p->m_X, &p->m_Y}) {
            pAxis->m_nType = bWord ? 0x22 : 0x01;
            pAxis->m_nStep = bWord ? -4 : -2;
            pAxis->m_strFormat = bWord ? "%5.0f" : "%3.0f";
            pAxis->m_dMin = 0.0;
            pAxis->m_dMax = bWord ? 65000.0 : 250.0;
        }
        break;
    }
    default:
        return;
    }
    // Named like a default ID after the address it starts at ("P_1234"), then announced.
    pNew->m_strName = DefaultId(pNew->Kind(), pNew->SortAddress());
    // Comes last so that the item is announced with its address, shape and name already set.
    doc.AnnounceItem(pNew);
}
