#pragma once

// Pieces shared by the shell tests: scripted file dialogs, a clean settings store, and a
// way to let deferred deletions and posted messages run.

#include "views/common/FileDialogs.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <deque>
#include <optional>

class CScriptedFileDialogs : public CFileDialogs {
public:
    std::optional<QString> AskOpenFile(const QString& strFilter) override {
        m_filters << strFilter;
        return Next();
    }
    std::optional<QString> AskSaveFile(const QString& strFilter, const QString& strDefault,
                                       const QString& strExt, bool) override {
        m_filters << strFilter;
        m_defaults << strDefault;
        m_exts << strExt;
        return Next();
    }
    std::optional<QString> Next() {
        if (m_answers.empty()) return std::nullopt;
        std::optional<QString> a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    std::deque<std::optional<QString>> m_answers; // an empty queue cancels
    QStringList m_filters;
    QStringList m_defaults;
    QStringList m_exts;
};

// Removes every value of the program's settings.
inline void ClearSettings() {
    QSettings settings("ZOLK", "Tarvelo");
    settings.clear();
    settings.sync();
}

// Lets windows closed with deleteLater go, and posted messages run.
inline void DrainEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
