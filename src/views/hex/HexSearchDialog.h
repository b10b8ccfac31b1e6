#pragma once

#include <QString>

#include <optional>

class QWidget;

// The "Hex Search" dialog: one multi-line edit (Enter starts a new line), empty each time it
// opens, with "Find" and "Cancel". Returns the text on Find, nothing on Cancel.
std::optional<QString> RunHexSearchDialog(QWidget* pParent);
