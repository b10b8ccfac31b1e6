/*
 * Walks a label string with a cursor and a running index that NextLabel and Skip both advance, so
 * labels come in text order and starting over takes another BeginLabels.
 */
#include "views/map/MapLabels.h"

#include "views/common/StatePictures.h"

void CLabelReader::BeginLabels(const std::string& strText) {
    m_strText = strText;
    m_nCursor = 0;
    m_nLabelIndex = 0;
}

QString CLabelReader::NextLabel() {
    size_t nEnd = m_nCursor;
    while (nEnd < m_strText.size() && m_strText[nEnd] != '|')
        ++nEnd;
    const std::string strLabel = m_strText.substr(std::min(m_nCursor, m_strText.size()),
                                                  nEnd - std::min(m_nCursor, m_strText.size()));
    // At the end of the text the cursor stays put, so later calls find an empty label and return
    // its number.
    m_nCursor = nEnd < m_strText.size() ? nEnd + 1 : nEnd;
    ++m_nLabelIndex;
    if (strLabel.empty()) return QString::asprintf("[%i]", m_nLabelIndex);
    return DisplayText(strLabel).left(kMaxChars);
}

void CLabelReader::Skip(int nCount) {
    for (int i = 0; i < nCount; ++i) {
        size_t nEnd = m_nCursor;
        while (nEnd < m_strText.size() && m_strText[nEnd] != '|')
            ++nEnd;
        m_nCursor = nEnd < m_strText.size() ? nEnd + 1 : nEnd;
        ++m_nLabelIndex;
        if (m_nCursor >= m_strText.size()) { // the rest are numbered labels
            // Skipping 5 with the text used up at i = 1 adds 3 here.
            m_nLabelIndex += nCount - i - 1;
            return;
        }
    }
}
