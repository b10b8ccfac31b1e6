#pragma once

#include "shell/KeyboardShortcuts.h"

#include <QDialog>

// docs/users-guide.md, built in (GuideText.cpp.in).
extern const char* const kGuideMarkdown;

class QTextBrowser;
class QTreeWidget;

// Help > "User's Guide": the guide kept in the repository as Markdown (docs/users-guide.md,
// built into the program), shown with its links followed inside the window.
class CGuideDialog : public QDialog {
    Q_OBJECT
public:
    explicit CGuideDialog(QWidget* pParent = nullptr);
    QTextBrowser* Browser() const { return m_pBrowser; }
    // The guide's Markdown text, empty when the program was built without it.
    static QString GuideText();

private:
    QTextBrowser* m_pBrowser;
};

// Help > "Keyboard Shortcuts": every key of the active window, with its command.
class CShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CShortcutsDialog(const std::vector<CShortcutLine>& lines, QWidget* pParent = nullptr);
    QTreeWidget* List() const { return m_pList; }

private:
    QTreeWidget* m_pList;
};
