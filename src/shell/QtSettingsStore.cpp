#include "shell/QtSettingsStore.h"

#include <limits>

CQtSettingsStore::CQtSettingsStore() : m_settings("ZOLK", "Tarvelo") {}

QString CQtSettingsStore::Key(const std::string& strName) const {
    return "Settings/" + QString::fromStdString(strName);
}

std::optional<int32_t> CQtSettingsStore::GetNumber(const std::string& strName) const {
    const QVariant v = m_settings.value(Key(strName));
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray) return std::nullopt;
    // A number read back from the settings file arrives as text; it counts as a 32-bit
    // number only when the whole text is an integer in that range.
    bool bOk = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&bOk);
    if (!bOk || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(n);
}

// A value the file already holds is not set again: an exit that changed nothing then leaves
// the settings file as it is instead of writing and syncing it anew.
void CQtSettingsStore::SetNumber(const std::string& strName, int32_t nValue) {
    const QString strKey = Key(strName);
    const QVariant old = m_settings.value(strKey);
    if (old.isValid() && old.typeId() != QMetaType::QByteArray &&
        old.toString() == QString::number(nValue))
        return;
    m_settings.setValue(strKey, static_cast<int>(nValue));
}

std::optional<std::vector<uint8_t>> CQtSettingsStore::GetRecord(const std::string& strName) const {
    const QVariant v = m_settings.value(Key(strName));
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray) return std::nullopt;
    const QByteArray a = v.toByteArray();
    return std::vector<uint8_t>(a.begin(), a.end());
}

void CQtSettingsStore::SetRecord(const std::string& strName, const std::vector<uint8_t>& data) {
    const QString strKey = Key(strName);
    const QByteArray record(reinterpret_cast<const char*>(data.data()),
                            static_cast<qsizetype>(data.size()));
    const QVariant old = m_settings.value(strKey);
    if (old.typeId() == QMetaType::QByteArray && old.toByteArray() == record) return;
    m_settings.setValue(strKey, record);
}

std::optional<std::string> CQtSettingsStore::GetText(const std::string& strName) const {
    const QVariant v = m_settings.value(Key(strName));
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray) return std::nullopt;
    return v.toString().toStdString();
}

void CQtSettingsStore::SetText(const std::string& strName, const std::string& strValue) {
    const QString strKey = Key(strName);
    const QString strText = QString::fromStdString(strValue);
    const QVariant old = m_settings.value(strKey);
    if (old.isValid() && old.typeId() == QMetaType::QString && old.toString() == strText) return;
    m_settings.setValue(strKey, strText);
}
