#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QString>

// The least width a dialog needs to show its whole caption: the text in the program's font,
// a fifth more for a bolder title font, and room for the window's icon and buttons.
inline int CaptionWidth(const QString& strCaption) {
    const QFontMetrics fm(QApplication::font());
    return fm.horizontalAdvance(strCaption) * 6 / 5 + 4 * fm.height() + 48;
}
