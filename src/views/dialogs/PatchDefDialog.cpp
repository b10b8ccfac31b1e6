/*
 * Edits a patch as plain text, one entry a line, beside its name, ID and level. EntriesText turns
 * the entries into lines for the constructor, and ParseEntries turns the edited lines back into
 * entries for TakeFields; the two must agree on the line format and on the address shift. Entries
 * hold offsets without the shift, while the text shows them with it. A line that does not parse
 * brings up a message with its number, puts the focus on the text and leaves the patch unchanged.
 */
#include "views/dialogs/PatchDefDialog.h"

#include "base/MemorySet.h"
#include "base/UserPrompts.h"
#include "resources/PatchRes.h"
#include "views/common/NumberField.h"
#include "views/common/StatePictures.h"
#include "views/common/ViewServices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <climits>

CPatchDefDialog::CPatchDefDialog(CPatchRes& item, QWidget* pParent)
    : CDefDialogBase("Patch Definition", 150, pParent), m_item(item) {
    // Set before the text is made, and kept so that reading subtracts the same shift that showing
    // added. Without a memory image the offsets are shown as they are.
    m_nShift = item.m_pMem ? item.m_pMem->AddressShift() : 0;
    m_pName = Edit(1000, DisplayText(item.m_strName));
    m_pId = Edit(1073, DisplayText(item.m_strId));
    m_pLevel = LevelCombo(1085, item.m_nLevel);
    m_pEntries = new QPlainTextEdit(EntriesText(item.m_entries, m_nShift), this);
    m_pEntries->setObjectName("ctl1200");
    m_pEntries->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Without wrapping each entry takes one visible line, so the line number in an error message
    // can be counted off.
    m_pEntries->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pEntries->setToolTip("One entry a line: address, patch bytes, original bytes (when known) "
                           "in hexadecimal digits, then \"; \" and what it does");
    auto* pGrid = new QGridLayout;
    AddWideRow(pGrid, 0, 0, "Name", m_pName, 3);
    AddRow(pGrid, 1, 0, "ID", m_pId);
    AddRow(pGrid, 1, 2, "Level", m_pLevel);
    AddWideRow(pGrid, 2, 0, "Entries", m_pEntries, 3);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    AddDescription(pLayout, item);
    pLayout->addWidget(Buttons());
    TabChain({m_pName, m_pId, m_pLevel, m_pEntries});
}

QString CPatchDefDialog::EntriesText(const std::vector<PatchEntry>& entries, int nAddressShift) {
    QStringList lines;
    for (const PatchEntry& e : entries) {
        // Added in 64 bits, as the sum may leave the int range; such a value is shown as a plain
        // number instead of going through FormatAddress.
        const long long nShown = static_cast<long long>(e.nAddress) + nAddressShift;
        QString line = nShown >= INT_MIN && nShown <= INT_MAX
                           ? NumberField::FormatAddress(static_cast<int>(nShown))
                           : QString::number(nShown);
        line += " " + QString::fromStdString(EncodePatchBytes(e.patch));
        if (e.HasOriginal()) line += " " + QString::fromStdString(EncodePatchBytes(e.original));
        if (!e.strLabel.empty()) line += " ; " + DisplayText(e.strLabel);
        lines << line;
    }
    return lines.join('\n');
}

// The reverse of EntriesText. Stops at the first bad line with the reason in strWhy, and sets
// entries only when every line passed. Empty text is valid and gives no entries.
bool CPatchDefDialog::ParseEntries(const QString& strText, int nAddressShift,
                                   std::vector<PatchEntry>& entries, QString& strWhy) {
    std::vector<PatchEntry> out;
    const QStringList lines = strText.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        QString label;
        // Only the first semicolon separates, so a label may hold more of them: after "; a; b" the
        // label is "a; b". The cut comes before the split, so words in the label are not taken for
        // bytes.
        if (const qsizetype semi = line.indexOf(';'); semi >= 0) {
            label = line.mid(semi + 1).trimmed();
            line = line.left(semi);
        }
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        // Blank lines are skipped but still counted by i, so the number in a message matches the
        // line in the editor. A line with only a label is not skipped; it fails the word count
        // below.
        if (words.isEmpty() && label.isEmpty()) continue;
        const QString where = QString("Entry line %1: ").arg(i + 1);
        if (words.size() < 2 || words.size() > 3) {
            strWhy = where + "give the address, the patch bytes and, when known, the original "
                             "bytes.";
            return false;
        }
        const auto nShown = NumberField::ParseIntI(words[0]);
        // Takes the shift off again in 64 bits: with a shift of 50, offset 100 is shown as 150 and
        // read back as 150 - 50 = 100. A shown 40 would give -10 and is refused, and -1 stands for
        // text that does not parse.
        const long long nOffset = nShown ? static_cast<long long>(*nShown) - nAddressShift : -1;
        if (!nShown || nOffset < 0 || nOffset > INT_MAX) {
            strWhy = where + "'" + words[0] + "' is no address inside an image.";
            return false;
        }
        PatchEntry e;
        e.nAddress = static_cast<int>(nOffset);
        // The size test comes first, so words[2] is touched only when there is a third word.
        if (!DecodePatchBytes(words[1].toStdString(), e.patch) || e.patch.empty() ||
            (words.size() == 3 && !DecodePatchBytes(words[2].toStdString(), e.original))) {
            strWhy = where + "bytes are two hexadecimal digits each (\"9120\").";
            return false;
        }
        // Compares decoded bytes, not digits: a patch of "9120" is two bytes and needs two
        // original bytes.
        if (e.HasOriginal() && e.original.size() != e.patch.size()) {
            strWhy = where + "the original bytes must be as many as the patch bytes.";
            return false;
        }
        e.strLabel = label.toStdString();
        out.push_back(std::move(e));
    }
    entries = std::move(out);
    return true;
}

bool CPatchDefDialog::TakeFields() {
    std::vector<PatchEntry> entries;
    QString why;
    // The entries are the only input that can be refused, so they are read before m_item is
    // changed.
    if (!ParseEntries(m_pEntries->toPlainText(), m_nShift, entries, why)) {
        ViewServices().Prompts().ShowMessage(why.toStdString());
        m_pEntries->setFocus();
        return false;
    }
    // Labels keep the bytes they were read with, as names do.
    for (size_t i = 0; i < entries.size() && i < m_item.m_entries.size(); ++i)
        entries[i].strLabel = DefinitionBytes(QString::fromStdString(entries[i].strLabel),
                                              m_item.m_entries[i].strLabel);
    m_item.m_strName = DefinitionBytes(m_pName->text(), m_item.m_strName);
    m_item.m_strId = DefinitionBytes(m_pId->text(), m_item.m_strId);
    m_item.m_nLevel = IndexOf(m_pLevel, m_item.m_nLevel);
    // Has to follow the label loop, which takes the old label bytes from m_item.m_entries by
    // position.
    m_item.m_entries = std::move(entries);
    return true;
}
