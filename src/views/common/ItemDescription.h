#pragma once

#include <QString>

class CResource;

// How an item's description reaches the user: a tool tip (the name, then the description
// as written, wrapped by the tip) and one status bar line (the description's line breaks as
// blanks; the name alone when there is no description).
QString ItemToolTip(const CResource& item);
QString ItemStatusText(const CResource& item);
