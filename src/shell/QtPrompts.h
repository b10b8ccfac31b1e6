#pragma once

#include "base/UserPrompts.h"

class QWidget;

// Messages and questions as modal message boxes: failures with an exclamation icon and an
// OK button, reports with the information icon and their details behind "Show Details...",
// OK/Cancel questions with OK as the default, Yes/No questions with No as the default
// (they guard deletions).
class CQtPrompts : public CUserPrompts {
public:
    void ShowMessage(const std::string& strText) override;
    void ShowReport(const std::string& strSummary, const std::string& strDetails) override;
    bool AskOkCancel(const std::string& strText) override;
    bool AskYesNo(const std::string& strText) override;
    // Yes as the default: the answer that keeps the work.
    PromptAnswer AskYesNoCancel(const std::string& strText) override;
    // Save, Discard and Cancel buttons; Save as the default.
    PromptAnswer AskSaveDiscardCancel(const std::string& strText) override;
};

// The prompts every project and view of the program uses. It forwards to the message
// boxes, or to another implementation that tests put in its place. A busy cursor is
// lifted while a prompt is up: the user is asked something and the program waits for them.
class CPromptRouter : public CUserPrompts {
public:
    void SetTarget(CUserPrompts* pTarget) { m_pTarget = pTarget; }
    void ShowMessage(const std::string& strText) override;
    void ShowReport(const std::string& strSummary, const std::string& strDetails) override;
    bool AskOkCancel(const std::string& strText) override;
    bool AskYesNo(const std::string& strText) override;
    PromptAnswer AskYesNoCancel(const std::string& strText) override;
    PromptAnswer AskSaveDiscardCancel(const std::string& strText) override;

private:
    CUserPrompts& Target() { return m_pTarget ? *m_pTarget : m_boxes; }
    CQtPrompts m_boxes;
    CUserPrompts* m_pTarget = nullptr;
};
