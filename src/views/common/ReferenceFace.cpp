/*
 * Keeps the last chosen face in a session variable and, when a store is given, in the settings
 * too; reading prefers a valid stored number.
 */
#include "views/common/ReferenceFace.h"

#include "base/SettingsStore.h"

namespace {
constexpr const char* kSettingName = "ReferenceFace";
ReferenceFace s_sessionFace = ReferenceFace::Values;
} // namespace

ReferenceFace ChosenReferenceFace(const CSettingsStore* pSettings) {
    if (pSettings)
        if (const auto nStored = pSettings->GetNumber(kSettingName);
            nStored && *nStored >= 0 && *nStored <= static_cast<int>(ReferenceFace::Percent))
            return static_cast<ReferenceFace>(*nStored);
    return s_sessionFace;
}

void RememberReferenceFace(CSettingsStore* pSettings, ReferenceFace face) {
    // Set even when a store exists, so a later call without one still finds this choice.
    s_sessionFace = face;
    if (pSettings) pSettings->SetNumber(kSettingName, static_cast<int>(face));
}
