#pragma once

#include <string>

// How the headless layers reach the user: messages and questions. The desktop program
// shows them as message boxes; the batch front end prints messages and answers questions
// from its options; tests script them.
class CUserPrompts {
public:
    virtual ~CUserPrompts() = default;
    // A failure or warning with an OK button ("Unable to open port").
    virtual void ShowMessage(const std::string& strText) = 0;
    // An OK/Cancel question ("Normalize All ?"): true for OK.
    virtual bool AskOkCancel(const std::string& strText) = 0;
    // A Yes/No question: true for Yes.
    virtual bool AskYesNo(const std::string& strText) = 0;
};

// Answers every question with a fixed reply and keeps the messages; for batch use.
class CScriptedPrompts : public CUserPrompts {
public:
    explicit CScriptedPrompts(bool bAnswer = true) : m_bAnswer(bAnswer) {}
    void ShowMessage(const std::string& strText) override {
        m_strLastMessage = strText;
        ++m_nMessages;
    }
    bool AskOkCancel(const std::string& strText) override {
        m_strLastQuestion = strText;
        return m_bAnswer;
    }
    bool AskYesNo(const std::string& strText) override {
        m_strLastQuestion = strText;
        return m_bAnswer;
    }

    bool m_bAnswer;
    int m_nMessages = 0;
    std::string m_strLastMessage;
    std::string m_strLastQuestion;
};
