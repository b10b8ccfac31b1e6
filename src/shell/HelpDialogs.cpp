/*
 * Two dialogs for the Help menu, each with one large content widget that takes the spare height
 * and a Close button at the bottom. The constructors put in all the content, so an open dialog
 * keeps showing what it was given when it was made.
 */
#include "shell/HelpDialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

CGuideDialog::CGuideDialog(QWidget* pParent)
    : QDialog(pParent), m_pBrowser(new QTextBrowser(this)) {
    setWindowTitle("Tarvelo User's Guide");
    m_pBrowser->setOpenExternalLinks(true);
    m_pBrowser->setMarkdown(GuideText());
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected; a connection to accepted would
    // leave the button dead.
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pBrowser, 1);
    pLayout->addWidget(pButtons);
    resize(760, 640);
}

QString CGuideDialog::GuideText() {
    return QString::fromUtf8(kGuideMarkdown);
}

CShortcutsDialog::CShortcutsDialog(const std::vector<CShortcutLine>& lines, QWidget* pParent)
    : QDialog(pParent), m_pList(new QTreeWidget(this)) {
    setWindowTitle("Keyboard Shortcuts");
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({"Keys", "Command"});
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const CShortcutLine& line : lines)
        m_pList->addTopLevelItem(new QTreeWidgetItem({line.strKeys, line.strCommand}));
    // Measured once the rows are in, so the column fits the longest key text and not just its
    // header.
    m_pList->resizeColumnToContents(0);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        new QLabel("The keys of the active window, then those of every window:", this));
    pLayout->addWidget(m_pList, 1);
    pLayout->addWidget(pButtons);
    resize(520, 560);
}
