/*
 * Gives views the installed settings through one shared, unowned pointer, and sets each font
 * together with its record.
 */
#include "views/common/DisplaySettings.h"

namespace {
const CDisplaySettings* s_pInstalled = nullptr;
}

void CDisplaySettings::SetTextFont(const CFontRecord& record) {
    m_TextFontRecord = record;
    m_TextFont = record.ToFont();
}

void CDisplaySettings::SetGraphicFont(const CFontRecord& record) {
    m_GraphicFontRecord = record;
    m_GraphicFont = record.ToFont();
}

const CDisplaySettings& DisplaySettings() {
    static const CDisplaySettings s_defaults;
    return s_pInstalled ? *s_pInstalled : s_defaults;
}

void InstallDisplaySettings(const CDisplaySettings* pSettings) {
    // Only the pointer is kept, so the instance must outlive its installation.
    s_pInstalled = pSettings;
}
