#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The per-user settings as the headless layers see them: named 32-bit numbers and raw
// byte records. The desktop program stores them with QSettings; the batch front end and
// tests keep them in memory.
class CSettingsStore {
public:
    virtual ~CSettingsStore() = default;
    // Nothing when the value is absent or is not a 32-bit number.
    virtual std::optional<int32_t> GetNumber(const std::string& strName) const = 0;
    virtual void SetNumber(const std::string& strName, int32_t nValue) = 0;
    virtual std::optional<std::vector<uint8_t>> GetRecord(const std::string& strName) const = 0;
    virtual void SetRecord(const std::string& strName, const std::vector<uint8_t>& data) = 0;
    virtual std::optional<std::string> GetText(const std::string& strName) const = 0;
    virtual void SetText(const std::string& strName, const std::string& strValue) = 0;
};

class CMemorySettings : public CSettingsStore {
public:
    std::optional<int32_t> GetNumber(const std::string& n) const override {
        auto it = m_numbers.find(n);
        return it == m_numbers.end() ? std::nullopt : std::optional<int32_t>(it->second);
    }
    void SetNumber(const std::string& n, int32_t v) override { m_numbers[n] = v; }
    std::optional<std::vector<uint8_t>> GetRecord(const std::string& n) const override {
        auto it = m_records.find(n);
        return it == m_records.end() ? std::nullopt
                                     : std::optional<std::vector<uint8_t>>(it->second);
    }
    void SetRecord(const std::string& n, const std::vector<uint8_t>& d) override {
        m_records[n] = d;
    }
    std::optional<std::string> GetText(const std::string& n) const override {
        auto it = m_texts.find(n);
        return it == m_texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void SetText(const std::string& n, const std::string& v) override { m_texts[n] = v; }

    std::map<std::string, int32_t> m_numbers;
    std::map<std::string, std::vector<uint8_t>> m_records;
    std::map<std::string, std::string> m_texts;
};
