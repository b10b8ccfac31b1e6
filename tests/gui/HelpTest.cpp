// Help inside the program: catches a guide that is not built into the program or lost its
// sections, a shortcut list that misses a key of a window's key table (or names a command by
// number where it has a menu entry), and a Help menu without its entries.
#include "GuiTestSupport.h"

#include "shell/HelpDialogs.h"
#include "shell/KeyboardShortcuts.h"
#include "shell/OrvelApp.h"
#include "views/common/CommandIds.h"
#include "views/common/MenuTable.h"
#include "views/common/ViewKind.h"

#include <QKeySequence>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void TheGuideIsBuiltIn() {
        const QString text = CGuideDialog::GuideText();
        for (const char* heading :
             {"# Tarvelo User's Guide", "## Editing values",
              "## What changed: the Differences window", "## Checksums", "## The memory emulator"})
            QVERIFY2(text.contains(heading), heading);
        CGuideDialog dialog;
        QVERIFY(dialog.Browser()->toPlainText().contains("Keep your original safe"));
    }

    void EveryKeyOfEveryWindowIsListed() {
        ClearSettings();
        COrvelApp app;
        app.InitWithoutWindow();
        for (const CViewKind& kind : app.Registry().Kinds()) {
            const std::vector<CShortcutLine> lines = KeyboardShortcuts(&kind);
            for (const CKeyBinding& binding : kind.keys) {
                const QString key = binding.key.toString(QKeySequence::NativeText);
                const bool bListed =
                    std::any_of(lines.begin(), lines.end(), [&](const CShortcutLine& l) {
                        return l.nId == binding.nId && l.strKeys.split(", ").contains(key);
                    });
                QVERIFY2(bListed, qPrintable(kind.strCaption + ": " + key));
            }
        }
        // Keys that apply everywhere are listed after the window's own, once per command.
        const CViewKind* pMap = app.Registry().Find(ViewKindId::kMap);
        QVERIFY(pMap);
        const std::vector<CShortcutLine> lines = KeyboardShortcuts(pMap);
        auto find = [&](int nId) {
            return std::find_if(lines.begin(), lines.end(),
                                [&](const CShortcutLine& l) { return l.nId == nId; });
        };
        QCOMPARE(find(Cmd::kEditUndo)->strKeys, QString("Ctrl+Z, Alt+Backspace"));
        QCOMPARE(find(Cmd::kEditUndo)->strCommand, QString("Undo"));
        QCOMPARE(find(Cmd::kData)->strCommand, QString("Data"));
        QCOMPARE(find(Cmd::kNextDifference)->strKeys, QString("F3"));
        QVERIFY(find(Cmd::kData) < find(Cmd::kEditUndo));

        CShortcutsDialog dialog(lines);
        QCOMPARE(dialog.List()->topLevelItemCount(), int(lines.size()));
    }

    void TheHelpMenuOffersBoth() {
        const CMenuItem help = MenuParts::HelpPopup();
        QCOMPARE(help.children.front().nId, Cmd::kHelp);
        QCOMPARE(help.children[1].nId, Cmd::kKeyboardShortcuts);
    }
};

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
