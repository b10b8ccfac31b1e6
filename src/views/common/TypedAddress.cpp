/*
 * Turns typed hexadecimal text into an offset within memory 1, or into a sentence telling why it
 * can't. AskAddress only fetches the text and checks nothing; OffsetOfTypedAddress does the
 * parsing and the range check.
 */
#include "views/common/TypedAddress.h"

#include "document/OrvelDoc.h"

#include <QInputDialog>

std::optional<int> OffsetOfTypedAddress(const COrvelDoc& doc, const QString& strText,
                                        std::string& strWhy) {
    QString strAddress = strText.trimmed();
    if (strAddress.startsWith("0x", Qt::CaseInsensitive)) strAddress = strAddress.mid(2);
    bool bOk = false;
    const long long nAddress = strAddress.toLongLong(&bOk, 16);
    const long long nOffset = bOk ? doc.OffsetOfShown(nAddress) : -1;
    // The range is checked in 64 bits before the cast, so a huge address can't wrap into a valid
    // int. strWhy is left untouched on success.
    if (bOk && nOffset >= 0 && nOffset < doc.m_nSize) return static_cast<int>(nOffset);
    const auto first = static_cast<unsigned long long>(doc.ShownAddress(0));
    const auto last = static_cast<unsigned long long>(doc.ShownAddress(doc.m_nSize - 1));
    strWhy = (bOk ? "Address 0x" + QString::number(nAddress, 16).toUpper() + " lies outside"
                  : "\"" + strText.trimmed() + "\" is no hexadecimal address inside")
                 .toStdString() +
             QString::asprintf(" memory 1 (0x%04llX to 0x%04llX).", first, last).toStdString();
    return std::nullopt;
}

std::optional<QString> AskAddress(QWidget* pParent) {
    bool bOk = false;
    const QString text = QInputDialog::getText(pParent, "Go to Address",
                                               "Address (hex):", QLineEdit::Normal, {}, &bOk);
    // Cancel gives nullopt, while OK on an empty field gives an empty text, which
    // OffsetOfTypedAddress then refuses as no number.
    if (!bOk) return std::nullopt;
    return text;
}
