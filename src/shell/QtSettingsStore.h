#pragma once

#include "base/SettingsStore.h"

#include <QSettings>

// The per-user settings in QSettings: organisation "ZOLK", application "Tarvelo", group
// "Settings". Numbers are stored as integers and records as byte arrays, so a value of
// the wrong kind can be told apart and falls back to its default.
class CQtSettingsStore : public CSettingsStore {
public:
    CQtSettingsStore();
    std::optional<int32_t> GetNumber(const std::string& strName) const override;
    void SetNumber(const std::string& strName, int32_t nValue) override;
    std::optional<std::vector<uint8_t>> GetRecord(const std::string& strName) const override;
    void SetRecord(const std::string& strName, const std::vector<uint8_t>& data) override;
    std::optional<std::string> GetText(const std::string& strName) const override;
    void SetText(const std::string& strName, const std::string& strValue) override;
    void Sync() { m_settings.sync(); }
    // The file itself, for the groups of the program's own beside "Settings".
    QSettings& Settings() { return m_settings; }

private:
    QString Key(const std::string& strName) const;
    mutable QSettings m_settings;
};
