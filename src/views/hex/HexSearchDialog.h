#pragma once

#include <QString>

#include <optional>

class QWidget;

// Dialog 180 "Hex Search": one multi-line edit (Enter starts a new line), empty each time it
// opens, with "Find" and "Cancel". Returns the text on Find, nothing on Cancel.
std::optional<QString> RunHexSearchDialog(QWidget* pParent);
