#include "views/common/ViewServices.h"

#include "base/UserPrompts.h"
#include "resources/ResourceDialogs.h"
#include "resources/ValueWrite.h"
#include "views/common/FileDialogs.h"
#include "views/common/ViewBase.h"

namespace {

// Used until the application installs its own services (views built alone in tests):
// questions are answered No, every dialog is cancelled, nothing opens.
class CDetachedServices : public CViewServices {
public:
    CUserPrompts& Prompts() override { return m_prompts; }
    ValueDialogs& ValueDialogsFor() override { return m_values; }
    DefinitionDialogs& DefinitionDialogsFor() override { return m_definitions; }
    CFileDialogs& FileDialogsFor() override { return m_files; }
    bool OpenView(COrvelDoc&, int) override { return false; }
    // The number goes in unchanged: port 2 gives /dev/ttyUSB2.
    QString PortPath(int nPort) override { return QString("/dev/ttyUSB%1").arg(nPort); }
    void SetCursorInfo(const QString&) override {}
    void SetRotationText(const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}

private:
    CScriptedPrompts m_prompts{false};
    CScriptedValueDialogs m_values;
    CScriptedDefinitionDialogs m_definitions;
    // Every file dialog is cancelled.
    class CNoFiles : public CFileDialogs {
    public:
        std::optional<QString> AskOpenFile(const QString&) override { return std::nullopt; }
        std::optional<QString> AskSaveFile(const QString&, const QString&, const QString&,
                                           bool) override {
            return std::nullopt;
        }
    } m_files;
};

CViewServices* s_pServices = nullptr;

} // namespace

// The pointer is read anew on each call, so a reference kept across SetViewServices still means
// the earlier services.
CViewServices& ViewServices() {
    static CDetachedServices s_detached;
    return s_pServices ? *s_pServices : s_detached;
}

// Takes no ownership: the object must live as long as it is installed, and nullptr brings the
// detached services back.
void SetViewServices(CViewServices* pServices) {
    s_pServices = pServices;
}

bool CViewServices::ExecuteViewCommand(CViewBase& view, int nId) {
    if (!view.HandlesCommand(nId) || !view.IsCommandEnabled(nId)) return false;
    view.ExecuteCommand(nId);
    return true;
}

// Stays silent when nothing was refused, so a caller can pass on a write's result without testing
// it first.
void ReportRefusal(const ValueWrite& written) {
    if (written.Refused()) ViewServices().Prompts().ShowMessage(written.refusal.Text());
}

bool AskToPasteCut(const ValueWrite& written) {
    return ViewServices().Prompts().AskYesNo(written.refusal.Text() + kPasteCutQuestion);
}
