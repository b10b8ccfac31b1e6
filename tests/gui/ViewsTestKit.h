#pragma once

// Small pieces shared by the tests of the parameter, checksum and emulator views.

#include "GuiTestSupport.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/ResourceDialogs.h"
#include "views/common/DisplaySettings.h"
#include "views/common/ViewServices.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <optional>

// Services of the program around a view, answered by scripts; installed for its lifetime.
class CTestServices : public CViewServices {
public:
    CTestServices() { SetViewServices(this); }
    ~CTestServices() override { SetViewServices(nullptr); }
    CUserPrompts& Prompts() override { return m_prompts; }
    ValueDialogs& ValueDialogsFor() override { return m_values; }
    DefinitionDialogs& DefinitionDialogsFor() override { return m_definitions; }
    CFileDialogs& FileDialogsFor() override { return m_files; }
    bool OpenView(COrvelDoc&, int) override { return false; }
    QString PortPath(int nPort) override {
        return nPort >= 0 && nPort < 4 ? m_strPorts[nPort] : QString();
    }
    void SetCursorInfo(const QString&) override {}
    void SetRotationText(const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}

    CScriptedPrompts m_prompts{true};
    CScriptedValueDialogs m_values;
    CScriptedDefinitionDialogs m_definitions;
    CScriptedFileDialogs m_files;
    QString m_strPorts[4] = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"};
};

// Collects the regions of the paint events a widget receives.
class CPaintRecorder : public QObject {
public:
    explicit CPaintRecorder(QWidget* pWidget) : m_pWidget(pWidget) {
        pWidget->installEventFilter(this);
    }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pObject == m_pWidget && pEvent->type() == QEvent::Paint) {
            m_region += static_cast<QPaintEvent*>(pEvent)->region();
            ++m_nPaints;
        }
        return false;
    }
    void Clear() {
        m_region = QRegion();
        m_nPaints = 0;
    }
    QRegion m_region;
    int m_nPaints = 0;

private:
    QWidget* m_pWidget;
};

// The settings the views read, as a copy the test owns and may change: views only read
// them, so a test installs its own (starting from the ones in force) and edits that.
inline CDisplaySettings& TestDisplaySettings() {
    static CDisplaySettings s_settings;
    if (&DisplaySettings() != &s_settings) {
        s_settings = DisplaySettings();
        InstallDisplaySettings(&s_settings);
    }
    return s_settings;
}

// A fixed monospace text font, so that geometry does not depend on the machine.
inline void UseTestFont() {
    QFont font("Liberation Mono");
    font.setPixelSize(13);
    TestDisplaySettings().m_TextFont = font;
}

// A document with nImages zero-filled images of nSize bytes.
struct CTestProject {
    explicit CTestProject(int nImages = 0, int nSize = 0x100) {
        for (int i = 0; i < nImages; ++i)
            doc.AddImage(nSize);
    }
    CScriptedPrompts prompts{true};
    CMemorySettings settings;
    COrvelDoc doc{&prompts, &settings};
};
