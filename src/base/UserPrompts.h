#pragma once

#include <deque>
#include <string>
#include <vector>

// The answer to a Yes/No/Cancel question.
enum class PromptAnswer { Yes, No, Cancel };

// How the headless layers reach the user: messages and questions. The desktop program
// shows them as message boxes; the batch front end prints messages and answers questions
// from its options; tests script them.
class CUserPrompts {
public:
    virtual ~CUserPrompts() = default;
    // A failure or warning with an OK button ("Unable to open port").
    virtual void ShowMessage(const std::string& strText) = 0;
    // The outcome of work that succeeded (an import's summary), with details the user may
    // read in full and copy (every item it left out, one per line; may be empty). By
    // default one message of the summary and the details.
    virtual void ShowReport(const std::string& strSummary, const std::string& strDetails) {
        ShowMessage(strDetails.empty() ? strSummary : strSummary + "\n" + strDetails);
    }
    // An OK/Cancel question ("Normalize All ?"): true for OK.
    virtual bool AskOkCancel(const std::string& strText) = 0;
    // A Yes/No question: true for Yes.
    virtual bool AskYesNo(const std::string& strText) = 0;
    // A Yes/No/Cancel question ("Save changes to PATH?"). Prompts that cannot offer Cancel
    // answer it as a Yes/No question.
    virtual PromptAnswer AskYesNoCancel(const std::string& strText) {
        return AskYesNo(strText) ? PromptAnswer::Yes : PromptAnswer::No;
    }
    // The question before unsaved work goes ("Save changes to ... before closing?"),
    // answered Save (Yes), Discard (No) or Cancel. By default a Yes/No/Cancel question.
    virtual PromptAnswer AskSaveDiscardCancel(const std::string& strText) {
        return AskYesNoCancel(strText);
    }
};

// Answers every question with a fixed reply and keeps the messages; for batch use.
class CScriptedPrompts : public CUserPrompts {
public:
    explicit CScriptedPrompts(bool bAnswer = true) : m_bAnswer(bAnswer) {}
    void ShowMessage(const std::string& strText) override {
        m_strLastMessage = strText;
        m_strLastDetails.clear();
        ++m_nMessages;
    }
    // Kept as a message of the summary and the details, and counted as a report.
    void ShowReport(const std::string& strSummary, const std::string& strDetails) override {
        CUserPrompts::ShowReport(strSummary, strDetails);
        m_strLastDetails = strDetails;
        ++m_nReports;
    }
    bool AskOkCancel(const std::string& strText) override {
        m_strLastQuestion = strText;
        return m_bAnswer;
    }
    bool AskYesNo(const std::string& strText) override {
        m_strLastQuestion = strText;
        return m_bAnswer;
    }
    // The next scripted answer, else Yes or No as m_bAnswer says; every question is kept.
    PromptAnswer AskYesNoCancel(const std::string& strText) override {
        m_strLastQuestion = strText;
        m_questions.push_back(strText);
        if (m_answers.empty()) return m_bAnswer ? PromptAnswer::Yes : PromptAnswer::No;
        const PromptAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    bool m_bAnswer;
    std::deque<PromptAnswer> m_answers;
    std::vector<std::string> m_questions; // the Yes/No/Cancel questions asked
    int m_nMessages = 0;
    int m_nReports = 0; // of m_nMessages, those given as reports
    std::string m_strLastMessage;
    std::string m_strLastDetails; // the details of the last message, if a report
    std::string m_strLastQuestion;
};
