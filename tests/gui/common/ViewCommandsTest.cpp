// The commands a view handles against its kind's menu and key table: catches a key or menu
// entry of the view that reaches no handler (the command silently does nothing), a view
// that claims a command of the project or the application (File, Window, Help entries),
// and a command table whose keys or entries are lost on the way into the kind.
#include "../ViewsTestKit.h"

#include "views/common/CommandIds.h"
#include "views/common/MenuTable.h"
#include "views/common/ViewCommands.h"
#include "views/differences/DiffView.h"
#include "views/emulator/KestromView.h"
#include "views/function/FuncView.h"
#include "views/hex/HexView.h"
#include "views/map/MapView.h"
#include "views/overview/OverviewView.h"
#include "views/params/ParamView.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <set>

namespace {

void CollectIds(const std::vector<CMenuItem>& items, std::set<int>& ids) {
    for (const CMenuItem& item : items) {
        if (item.nId != 0) ids.insert(item.nId);
        CollectIds(item.children, ids);
    }
}

struct CKindCase {
    const char* pszName;
    std::function<CViewKind()> kind;
    const CViewCommands& commands;
};

} // namespace

class ViewCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void theViewHandlesExactlyItsOwnCommands() {
        CTestServices services;
        const CKindCase cases[] = {
            {"overview", OverviewViewKind, COverviewView::Commands()},
            {"parameters", ParamViewKind, CParamView::Commands()},
            {"emulator panel", KestromViewKind, CKestromView::Commands()},
            {"hex", HexViewKind, CHexView::Commands()},
            {"map", MapViewKind, CMapView::Commands()},
            {"function", FuncViewKind, CFuncView::Commands()},
            {"differences", DiffViewKind, CDiffView::Commands()},
        };
        for (const CKindCase& c : cases) {
            CTestProject project(1);
            const CViewKind kind = c.kind();
            std::unique_ptr<CViewBase> pView(kind.factory(project.doc));
            QVERIFY(pView);
            std::set<int> menuIds;
            CollectIds(kind.menu, menuIds);
            // Every key of the kind reaches the view.
            for (const CKeyBinding& binding : kind.keys)
                QVERIFY2(pView->HandlesCommand(binding.nId),
                         qPrintable(QString("%1: key %2").arg(c.pszName, binding.key.toString())));
            // Every menu entry either belongs to the view's table or is left to the project
            // and the application.
            for (int nId : menuIds)
                QVERIFY2(pView->HandlesCommand(nId) == c.commands.Handles(nId),
                         qPrintable(QString("%1: menu command %2").arg(c.pszName).arg(nId)));
            // Every entry of the table with a text is in the menu, with its keys in the table.
            for (const CViewCommands::CEntry& entry : c.commands.Entries()) {
                QVERIFY(pView->HandlesCommand(entry.nId));
                QVERIFY2(
                    c.commands.HasHandler(entry.nId),
                    qPrintable(QString("%1: no handler for %2").arg(c.pszName).arg(entry.nId)));
                if (entry.pszText) QVERIFY(menuIds.count(entry.nId));
                for (const QKeySequence& key : entry.keys) {
                    bool bFound = false;
                    for (const CKeyBinding& binding : kind.keys)
                        bFound |= binding.key == key && binding.nId == entry.nId;
                    QVERIFY2(bFound, qPrintable(key.toString()));
                }
            }
            // Nothing of the shared pop-ups is the view's.
            for (int nId : {Cmd::kFileNew, Cmd::kFileSave, Cmd::kFilePrint, Cmd::kSavePicture,
                            Cmd::kAppExit, Cmd::kWindowCascade, Cmd::kAppAbout, Cmd::kOptions})
                QVERIFY(!pView->HandlesCommand(nId));
        }
    }

    // A typed table answers every question of a command from the command's own row: no rule
    // means always enabled and never checked, a disabled command is not carried out, and a
    // rule shared by a group is told which command it is asked for.
    void aTypedTableAnswersFromEachRow() {
        struct CCounter {
            int nValue = 0;
            bool bLocked = false;
        };
        const auto unlocked = [](const CCounter& c, int) { return !c.bLocked; };
        const auto step = [](CCounter& c, int nId) { c.nValue += nId == 1 ? 1 : -1; };
        const CViewCommandTable<CCounter> table = {
            {{1, "&Up", {}}, {unlocked, nullptr, step}},
            {{2, "&Down", {}}, {unlocked, nullptr, step}},
            {{3, "&Lock", {}},
             {nullptr, [](const CCounter& c, int) { return c.bLocked; },
              [](CCounter& c, int) { c.bLocked = !c.bLocked; }}},
            {{4, nullptr, {}}, {}},
        };
        CCounter counter;
        QVERIFY(table.Execute(counter, 1) && table.Execute(counter, 1) &&
                table.Execute(counter, 2));
        QCOMPARE(counter.nValue, 1);
        QVERIFY(!table.IsChecked(counter, 3) && !table.IsChecked(counter, 1));
        QVERIFY(table.Execute(counter, 3));
        QVERIFY(table.IsChecked(counter, 3));
        QVERIFY(!table.IsEnabled(counter, 1) && table.IsEnabled(counter, 3));
        QVERIFY(!table.Execute(counter, 1)); // disabled: nothing happens
        QCOMPARE(counter.nValue, 1);
        QVERIFY(!table.IsEnabled(counter, 5) && !table.Execute(counter, 5)); // not in the table
        QVERIFY(table.HasHandler(3) && !table.HasHandler(4) && !table.HasHandler(5));
        QCOMPARE(table.Item(2).strText, QString("&Down"));
    }

    void aTableGivesItsEntriesAndKeysInOrder() {
        const CViewCommands table = {
            {100, "&First", {QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_F3)}},
            {101, nullptr, {QKeySequence(Qt::Key_F4)}},
            {102, "&Third", {}},
        };
        QVERIFY(table.Handles(101) && !table.Handles(103));
        const std::vector<CMenuItem> items = table.MenuItems();
        QCOMPARE(int(items.size()), 2);
        QCOMPARE(items[0].strText, QString("&First"));
        QCOMPARE(items[1].nId, 102);
        QVERIFY(table.Item(101).IsSeparator()); // a command in no menu has no entry
        const CKeyTable keys = table.Keys();
        QCOMPARE(int(keys.size()), 3);
        QCOMPARE(keys[1].key, QKeySequence(Qt::Key_F3));
        QCOMPARE(keys[2].nId, 101);
    }
};

QTEST_MAIN(ViewCommandsTest)
#include "ViewCommandsTest.moc"
