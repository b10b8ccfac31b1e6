#pragma once

#include "base/SettingsStore.h"

#include <string>

// The desktop program keeps its per-user settings with QSettings (organisation "ZOLK",
// application "Tarvelo", group "Settings") in INI files. The batch front end reads them
// without Qt and never writes them.

// Takes every value of the "Settings" group of one INI text, read by the rules QSettings
// reads with: numbers as GetNumber sees them (plain integers, quoted ones, and integers
// stored as "@Variant(...)"), texts, and "@ByteArray(...)" records. Later values win.
void ReadDesktopSettingsText(const std::string& strText, CMemorySettings& settings);

// Reads the files QSettings consults, the system-wide ones first so that the user's own
// file wins: $XDG_CONFIG_DIRS (else /etc/xdg), then $XDG_CONFIG_HOME (else ~/.config),
// each ZOLK.conf before ZOLK/Tarvelo.conf.
void LoadDesktopSettings(CMemorySettings& settings);
