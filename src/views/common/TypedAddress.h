#pragma once

#include <QString>

#include <optional>
#include <string>

class COrvelDoc;
class QWidget;

// An address typed as the views show addresses: hexadecimal, "0x" optional, the unit's
// address over the definition's base offset unless File Offsets is on. Its offset in memory
// 1, or nothing with strWhy saying why not (no number, outside memory 1).
std::optional<int> OffsetOfTypedAddress(const COrvelDoc& doc, const QString& strText,
                                        std::string& strWhy);

// The question of "Go to Address": the text typed, nothing when cancelled.
std::optional<QString> AskAddress(QWidget* pParent);
