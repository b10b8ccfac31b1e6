/*
 * Puts messages and questions to the user in modal Qt message boxes and turns the button pressed
 * into a bool or a PromptAnswer. A call on CPromptRouter first takes down the override cursors,
 * then goes to the target in force at that moment, by default its own CQtPrompts. The box blocks
 * until it is answered, and the cursors come back as the call returns.
 */
#include "shell/QtPrompts.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include <vector>

namespace {
QWidget* Owner() {
    // Null when no window of the program is active; the box then opens without a parent.
    return QApplication::activeWindow();
}
QString Caption() {
    return QStringLiteral("Tarvelo");
}

// Takes every override cursor (the busy cursor of a running command) off for its lifetime
// and puts them back, in their order, afterwards.
class CCursorSuspension {
public:
    CCursorSuspension() {
        while (const QCursor* pCursor = QApplication::overrideCursor()) {
            // Copied before the restore, which drops the cursor pointed to. With A set first and B
            // over it, the list becomes B, A.
            m_cursors.push_back(*pCursor);
            QApplication::restoreOverrideCursor();
        }
    }
    ~CCursorSuspension() {
        // Backwards, because the list starts with the topmost cursor: from B, A it sets A, then B,
        // so B is on top again.
        for (auto it = m_cursors.rbegin(); it != m_cursors.rend(); ++it)
            QApplication::setOverrideCursor(*it);
    }
    CCursorSuspension(const CCursorSuspension&) = delete;
    CCursorSuspension& operator=(const CCursorSuspension&) = delete;

private:
    std::vector<QCursor> m_cursors;
};
} // namespace

void CQtPrompts::ShowMessage(const std::string& strText) {
    QMessageBox::warning(Owner(), Caption(), QString::fromStdString(strText), QMessageBox::Ok);
}

// The details go into the box's detailed text: a read-only text field the user opens with
// "Show Details...", where every line can be selected and copied.
void CQtPrompts::ShowReport(const std::string& strSummary, const std::string& strDetails) {
    QMessageBox box(QMessageBox::Information, Caption(), QString::fromStdString(strSummary),
                    QMessageBox::Ok, Owner());
    box.setObjectName("report");
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With empty details no text is set, so the box gets no details button.
    if (!strDetails.empty()) box.setDetailedText(QString::fromStdString(strDetails));
    box.exec();
}

bool CQtPrompts::AskOkCancel(const std::string& strText) {
    // Escape counts as Cancel, so it gives false.
    return QMessageBox::question(Owner(), Caption(), QString::fromStdString(strText),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

bool CQtPrompts::AskYesNo(const std::string& strText) {
    // With no Cancel button, Escape counts as No, so it gives false.
    return QMessageBox::question(Owner(), Caption(), QString::fromStdString(strText),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

PromptAnswer CQtPrompts::AskYesNoCancel(const std::string& strText) {
    switch (QMessageBox::question(Owner(), Caption(), QString::fromStdString(strText),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Cancel; // also Escape and the window's close button
    }
}

PromptAnswer CQtPrompts::AskSaveDiscardCancel(const std::string& strText) {
    switch (QMessageBox::question(Owner(), Caption(), QString::fromStdString(strText),
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
    case QMessageBox::Save:
        // Save becomes Yes and Discard becomes No, the answers CProject::ConfirmClose switches on.
        return PromptAnswer::Yes;
    case QMessageBox::Discard:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Cancel;
    }
}

void CPromptRouter::ShowMessage(const std::string& strText) {
    // Needs a name: an unnamed temporary would end at once and put the cursors back before the box
    // opens. As a local it lasts until the return, also when the target throws.
    CCursorSuspension suspension;
    Target().ShowMessage(strText);
}

void CPromptRouter::ShowReport(const std::string& strSummary, const std::string& strDetails) {
    CCursorSuspension suspension;
    Target().ShowReport(strSummary, strDetails);
}

bool CPromptRouter::AskOkCancel(const std::string& strText) {
    CCursorSuspension suspension;
    return Target().AskOkCancel(strText);
}

bool CPromptRouter::AskYesNo(const std::string& strText) {
    CCursorSuspension suspension;
    return Target().AskYesNo(strText);
}

PromptAnswer CPromptRouter::AskYesNoCancel(const std::string& strText) {
    CCursorSuspension suspension;
    return Target().AskYesNoCancel(strText);
}

PromptAnswer CPromptRouter::AskSaveDiscardCancel(const std::string& strText) {
    // The answer is taken before the suspension ends, so the cursors return only after the user
    // has chosen.
    CCursorSuspension suspension;
    return Target().AskSaveDiscardCancel(strText);
}
