/*
 * Holds the one settings object, which the first call creates.
 */
#include "views/DisplaySettings.h"

CDisplaySettings& DisplaySettings() {
    static CDisplaySettings s_settings;
    return s_settings;
}
