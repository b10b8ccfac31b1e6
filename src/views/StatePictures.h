#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <string>

// The overview's 16 x 16 state pictures: 1..8 a filled square in the default colour of
// slot record 1..8, 9..12 the level letters B, A, E, G in their colours.
namespace StatePictures {
constexpr int kCount = 12;
constexpr int kFirstLevel = 9;
QColor SwatchColour(int nNumber); // 1..8
QPixmap Picture(int nNumber);     // a blank picture for any other number
} // namespace StatePictures

// Text read from a file as the program shows it: UTF-8 when it is valid UTF-8, else each
// byte as its Latin-1 character (definition files are single-byte text).
QString DisplayText(const std::string& strText);
