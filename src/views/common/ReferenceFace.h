#pragma once

class CSettingsStore;

// What the reference lines of the map grid, the reference columns of the function table and
// of the parameter list show: the reference's own values, or memory 1's difference to them
// in units or in percent of the reference value. One choice for the three views.
enum class ReferenceFace { Values = 0, Difference = 1, Percent = 2 };

// The face a new window opens with: the one chosen last, from the user's settings
// ("ReferenceFace"); without a settings store (or a stored number out of range), the
// session's last choice.
ReferenceFace ChosenReferenceFace(const CSettingsStore* pSettings);
// Keeps a choice for the next windows, in the settings when there are any.
void RememberReferenceFace(CSettingsStore* pSettings, ReferenceFace face);
