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
// The bytes to store for a definition text edited in a dialog. A text the user left as
// DisplayText showed it keeps its original bytes (a Latin-1 name from an older file must
// not come back as UTF-8 or replacement characters); a changed text keeps Latin-1 when
// the original was Latin-1 and every character fits, and is UTF-8 otherwise.
std::string DefinitionBytes(const QString& strText, const std::string& strOriginal);
