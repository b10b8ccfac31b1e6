// Catches faults in the overview tree: entries missing or left behind after a hint, the
// level filter applied wrongly on a rebuild, memory entries not renumbered or keeping the
// wrong swatch after a removal, deletions without their question, context menus on the
// wrong entries, and an item model that breaks its contract while the tree changes.
#include "../GuiTestSupport.h"

#include "../../support/TempDir.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"
#include "resources/ResourceDialogs.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/OrvelApp.h"
#include "shell/Project.h"
#include "views/common/CommandIds.h"
#include "views/common/StatePictures.h"
#include "views/overview/OverviewView.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
const std::string kImage = TARVELO_FIXTURES "/images/KID2.bin";
const std::string kDefinition = TARVELO_TEST_DATA "/kid2.rdt";

QStringList Children(const COverviewEntry* pCategory) {
    QStringList out;
    for (int i = 0; i < pCategory->childCount(); ++i)
        out << pCategory->child(i)->data(0, Qt::DisplayRole).toString();
    return out;
}

QStringList MenuTexts(QMenu* pMenu) {
    QStringList out;
    if (!pMenu) return out;
    for (QAction* pAction : pMenu->actions())
        if (!pAction->isSeparator()) out << pAction->text();
    return out;
}
} // namespace

class OverviewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<COrvelApp> m_pApp;
    std::unique_ptr<QAbstractItemModelTester> m_pTester;
    CScriptedPrompts m_prompts{true};
    COverviewView* m_pView = nullptr;

    COrvelDoc& Doc() { return m_pApp->ActiveProject()->Doc(); }
    COverviewEntry* Cat(int n) { return m_pView->Category(n); }

private slots:
    void init() {
        ClearSettings();
        m_prompts = CScriptedPrompts(true);
        m_pApp = std::make_unique<COrvelApp>();
        m_pApp->SetPromptTarget(&m_prompts);
        QVERIFY(m_pApp->InitInstance({}));
        m_pView = qobject_cast<COverviewView*>(m_pApp->MainFrame()->ActiveChild()->View());
        QVERIFY(m_pView);
        m_pTester = std::make_unique<QAbstractItemModelTester>(
            m_pView->Tree()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup() {
        m_pTester.reset();
        m_pApp.reset();
        DrainEvents();
    }

    // Go to Address selects the entry of the item holding the byte at an address typed as
    // the views show them (the unit's, over the base offset); an address no item holds or one
    // outside memory 1 leaves the selection and says so.
    void goToAddressSelectsTheItemHoldingIt() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadResDef(kDefinition), 0);
        DrainEvents();
        Doc().m_nAddressBase = 0x2000;
        QString strAnswer;
        m_pView->SetAddressPrompt([&](QWidget*) { return std::optional<QString>(strAnswer); });
        const struct {
            const char* text;
            const char* selected; // nullptr: refused with a message
        } cases[] = {
            {"0x21A2", "Idle Speed"}, {"0x4000", "Spark Advance"}, {"401f", "Spark Advance"},
            {"0x21B1", "Rev Limit"}, // a word's second byte
            {"0x4020", nullptr},      {"0x1000", nullptr},         {"zz", nullptr}};
        for (const auto& c : cases) {
            m_pView->Tree()->setCurrentItem(Cat(COverviewView::kParameters));
            m_prompts.m_nMessages = 0;
            strAnswer = c.text;
            QVERIFY(m_pApp->Execute(*m_pView, Cmd::kGoToAddress));
            const QString strCurrent = m_pView->Tree()->currentItem()->text(0);
            if (c.selected) {
                QVERIFY2(strCurrent.startsWith(c.selected),
                         qPrintable(c.text + (" " + strCurrent)));
                QCOMPARE(m_prompts.m_nMessages, 0);
            } else {
                QCOMPARE(strCurrent, Cat(COverviewView::kParameters)->text(0));
                QCOMPARE(m_prompts.m_nMessages, 1);
            }
        }
        QVERIFY(!m_pView->GoToAddress("0x4020"));
        QCOMPARE(m_prompts.m_strLastMessage,
                 std::string("No item the overview lists holds address 0x4020."));
    }

    void firstUpdateBuildsSevenCategoriesAndDocksLeft() {
        QStringList tops;
        for (int i = 0; i < m_pView->Tree()->topLevelItemCount(); ++i)
            tops << m_pView->Tree()->topLevelItem(i)->text(0);
        QCOMPARE(tops, QStringList({"Memory Files", "Resource Definition", "Parameters", "Maps",
                                    "Functions", "Checksums", "Patches"}));
        const QRect rc = m_pApp->MainFrame()->ActiveChild()->geometry();
        QCOMPARE(rc.topLeft(), QPoint(0, 0));
        QCOMPARE(rc.width(), 250);
    }

    // A definition loaded into the overview that still has its opening width widens it to
    // its longest name, but never past a third of the workspace; one the user has resized
    // keeps its width, and a new overview opens as wide as its names.
    void widthFollowsTheLongestNamesUpToAThirdOfTheWorkspace() {
        QMdiSubWindow* pFrame = m_pApp->MainFrame()->ActiveChild();
        QMdiArea* pArea = pFrame->mdiArea();
        m_pApp->MainFrame()->resize(1500, 900);
        DrainEvents();
        const int nThird = pArea->viewport()->width() / 3;
        QVERIFY(nThird > 400);
        Doc().m_strResDefPath = "car.rdt";
        const QString strName = "Spark advance at part load and high air charge";
        Doc().AddNamedItem(ResourceKind::Param, strName.toStdString());
        Doc().Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
        DrainEvents();
        const int nWide = pFrame->width();
        QVERIFY2(
            nWide > 250 && nWide < nThird,
            qPrintable(QString("%1 of %2, name %3")
                           .arg(nWide)
                           .arg(nThird)
                           .arg(QFontMetrics(m_pView->Tree()->font()).horizontalAdvance(strName))));
        QVERIFY(nWide >= QFontMetrics(m_pView->Tree()->font()).horizontalAdvance(strName));
        Doc().AddNamedItem(ResourceKind::Param, std::string(300, 'W'));
        Doc().Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
        DrainEvents();
        QCOMPARE(pFrame->width(), nThird);
        pFrame->resize(300, pFrame->height()); // the user's width stays
        Doc().Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
        DrainEvents();
        QCOMPARE(pFrame->width(), 300);
        QVERIFY(m_pApp->Execute(Cmd::kWindowNew));
        DrainEvents();
        QCOMPARE(m_pApp->MainFrame()->ActiveChild()->width(), nThird);
    }

    // Each kind's added, changed and about-to-go hints reach the category of its kind, which
    // bears the kind's plural, and no other.
    void eachKindsHintsReachItsOwnCategory() {
        const struct {
            ResourceKind kind;
            int nCategory;
            const char* pText;
        } cases[] = {{ResourceKind::Param, COverviewView::kParameters, "Parameters"},
                     {ResourceKind::Map, COverviewView::kMaps, "Maps"},
                     {ResourceKind::Func, COverviewView::kFunctions, "Functions"},
                     {ResourceKind::Checksum, COverviewView::kChecksums, "Checksums"},
                     {ResourceKind::Patch, COverviewView::kPatches, "Patches"}};
        QCOMPARE(COverviewView::kCategoryCount, 7);
        for (const auto& c : cases) {
            QCOMPARE(Cat(c.nCategory)->text(0), QString(c.pText));
            CResource* pItem = Doc().AddNamedItem(c.kind, "Item");
            for (int n = COverviewView::kParameters; n < COverviewView::kCategoryCount; ++n)
                // A patch names its state: with no entries it is neither applied nor not.
                QCOMPARE(Children(Cat(n)), n != c.nCategory ? QStringList{}
                                           : c.nCategory == COverviewView::kPatches
                                               ? QStringList{"Item (indeterminate)"}
                                               : QStringList{"Item"});
            pItem->SetLevel(1);
            const auto* pEntry = static_cast<const COverviewEntry*>(Cat(c.nCategory)->child(0));
            QCOMPARE(pEntry->m_nPicture, StatePictures::kFirstLevel + 1);
            QCOMPARE(Doc().DeleteItem(pItem), int{ITEM_DONE});
            QVERIFY(Children(Cat(c.nCategory)).isEmpty());
        }
    }

    void loadAtBasicListsEveryLevelUntilTheLevelIsChosenAgain() {
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic));
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Children(Cat(COverviewView::kMemoryFiles)),
                 QStringList{QString("1 - ") + QString::fromStdString(kImage)});
        QCOMPARE(Cat(0)->child(0)->data(0, COverviewEntry::kPictureRole).toInt(), 1);
        QCOMPARE(Doc().LoadResDef(kDefinition), 0);
        QCOMPARE(
            Children(Cat(COverviewView::kResourceDefinition)),
            QStringList({QString::fromStdString(kDefinition),
                         QString::fromUtf8("Copyright © Tarvelo tests"), "Version KID2 test 1.0"}));
        // Hint 100 and friends insert whatever the item's level.
        QCOMPARE(Children(Cat(COverviewView::kParameters)),
                 QStringList({"Idle Speed", "Rev Limit"}));
        QCOMPARE(Children(Cat(COverviewView::kMaps)), QStringList{"Spark Advance"});
        QCOMPARE(Children(Cat(COverviewView::kFunctions)), QStringList{"Load Scaling"});
        QCOMPARE(Cat(COverviewView::kParameters)
                     ->child(1)
                     ->data(0, COverviewEntry::kPictureRole)
                     .toInt(),
                 StatePictures::kFirstLevel + 2);
        // "&Basic" again (0 to 0) rebuilds the lists with only the level-0 items.
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic));
        QCOMPARE(Children(Cat(COverviewView::kParameters)), QStringList{"Idle Speed"});
        QVERIFY(Children(Cat(COverviewView::kMaps)).isEmpty());
        QVERIFY(Children(Cat(COverviewView::kFunctions)).isEmpty());
        QCOMPARE(Children(Cat(COverviewView::kChecksums)), QStringList{"Main Sum"});
        // Raising the level shows them again, in list order.
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic + 3));
        QCOMPARE(Children(Cat(COverviewView::kParameters)),
                 QStringList({"Idle Speed", "Rev Limit"}));
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic + 1));
        QCOMPARE(Children(Cat(COverviewView::kParameters)), QStringList{"Idle Speed"});
        QCOMPARE(Children(Cat(COverviewView::kMaps)), QStringList{"Spark Advance"});
    }

    // Sorts, Delete Duplicates and a definition load announce themselves once and the tree
    // is rebuilt at the end: it must then list exactly what the per-item hints would have
    // left (items that came are shown whatever their level, untouched hidden ones stay
    // hidden), in list order, with the current entry still on its item.
    void changesOfManyItemsLeaveTheEntriesThePerItemHintsWould() {
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic));
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadResDef(kDefinition), 0);
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic)); // "Rev Limit" (level 2) hidden
        QCOMPARE(Children(Cat(COverviewView::kParameters)), QStringList{"Idle Speed"});
        QCOMPARE(Doc().LoadResDef(kDefinition), 0); // a second time: its items are added
        QCOMPARE(Children(Cat(COverviewView::kParameters)),
                 QStringList({"Idle Speed", "Idle Speed", "Rev Limit"}));
        for (const char* pszName : {"Zeta", "Alpha", "Mid"}) {
            CResource* pItem = Doc().AddNamedItem(ResourceKind::Param, pszName);
            pItem->m_nLevel = 3;
            Doc().m_Params.back()->m_nAddress = 0x3000 + static_cast<int>(Doc().m_Params.size());
        }
        Doc().m_Params.back()->m_nAddress = Doc().m_Params.front()->m_nAddress;     // "Mid"
        m_pView->Tree()->setCurrentItem(Cat(COverviewView::kParameters)->child(4)); // "Alpha"
        Doc().SortByName();
        QCOMPARE(Children(Cat(COverviewView::kParameters)),
                 QStringList({"Alpha", "Idle Speed", "Idle Speed", "Mid", "Rev Limit", "Rev Limit",
                              "Zeta"}));
        QCOMPARE(m_pView->Tree()->currentItem()->text(0), QString("Alpha"));
        QCOMPARE(Cat(COverviewView::kParameters)
                     ->child(6)
                     ->data(0, COverviewEntry::kPictureRole)
                     .toInt(),
                 StatePictures::kFirstLevel + 3);
        Doc().DeleteDuplicates(); // the copies and "Mid" go
        QStringList expected;
        for (const auto& p : Doc().m_Params)
            expected << QString::fromStdString(p->m_strName);
        QCOMPARE(expected.size(), 4);
        QCOMPARE(Children(Cat(COverviewView::kParameters)), expected);
        QCOMPARE(m_pView->Tree()->currentItem()->text(0), QString("Alpha"));
        // Single changes afterwards still find their entries.
        QCOMPARE(Doc().DeleteItem(Doc().m_Params.front().get()), 0);
        expected.removeFirst();
        QCOMPARE(Children(Cat(COverviewView::kParameters)), expected);
        QCOMPARE(Children(Cat(COverviewView::kMaps)), QStringList{"Spark Advance"});
    }

    // A flag is a switch: its box shows memory 1, and the space bar on it sets exactly its
    // bit, one step of the history.
    void aFlagIsASwitch() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        Doc().m_Image[0].m_pData[0x200] = 0x81;
        CResource* pItem = Doc().AddItem(ResourceKind::Param);
        auto* pFlag = static_cast<CParamRes*>(pItem);
        pFlag->m_strName = "Purge";
        pFlag->m_nAddress = 0x200;
        pFlag->m_nMask = 0x02;
        Doc().AnnounceItem(pItem);
        QTreeWidgetItem* pEntry = Cat(COverviewView::kParameters)->child(0);
        QCOMPARE(pEntry->data(0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(pEntry->flags() & Qt::ItemIsUserCheckable);
        m_pView->Tree()->setCurrentItem(pEntry);
        m_pView->Tree()->setFocus();
        QTest::keyClick(m_pView->Tree(), Qt::Key_Space);
        QCOMPARE(int(Doc().m_Image[0].m_pData[0x200]), 0x83);
        QCOMPARE(pEntry->data(0, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(Doc().Journal().UndoName(), std::string("Toggle Flag"));
        QVERIFY(Doc().Undo());
        QCOMPARE(int(Doc().m_Image[0].m_pData[0x200]), 0x81);
        QCOMPARE(pEntry->data(0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // A plain value has no box.
        QVERIFY(!Cat(COverviewView::kParameters)->data(0, Qt::CheckStateRole).isValid());
    }

    // The tree's delegate keeps the sizes it measured: every entry (a picture, a check box, a
    // plain name) still measures as the style measures it, after a rename and in a new font.
    void entriesMeasureAsTheStyleMeasuresThem() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        auto* pFlag = static_cast<CParamRes*>(Doc().AddItem(ResourceKind::Param));
        pFlag->m_strName = "Purge";
        pFlag->m_nAddress = 0x200;
        pFlag->m_nMask = 0x02;
        Doc().AnnounceItem(pFlag);
        Doc().AddNamedItem(ResourceKind::Map, "Spark");
        Doc().Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
        DrainEvents();
        QTreeWidget* pTree = m_pView->Tree();
        QAbstractItemDelegate* pDelegate = pTree->itemDelegate();
        QStyledItemDelegate plain;
        const auto check = [&](const char* pszWhen) {
            QStyleOptionViewItem option;
            option.initFrom(pTree->viewport());
            option.font = pTree->font();
            option.decorationSize = pTree->iconSize().isValid() ? pTree->iconSize() : QSize(16, 16);
            option.widget = pTree;
            int nChecked = 0;
            for (QTreeWidgetItemIterator it(pTree); *it; ++it, ++nChecked) {
                const QModelIndex index = pTree->indexFromItem(*it);
                QCOMPARE(pDelegate->sizeHint(option, index), plain.sizeHint(option, index));
            }
            QVERIFY2(nChecked > 9, pszWhen);
        };
        check("at first");
        check("measured again");
        pFlag->m_strName = "Purge valve duty cycle at idle";
        Doc().Notify(nullptr, HINT_RESDEF_LOADED, nullptr);
        DrainEvents();
        check("renamed");
        QFont bigger = pTree->font();
        bigger.setPixelSize(bigger.pixelSize() > 0 ? bigger.pixelSize() * 2 : 26);
        pTree->setFont(bigger);
        check("in a new font");
    }

    // Within one announced change, the items that go and those that come share out the rows
    // the kind had: the tree then shows the list in order, no row names an item that went,
    // and the current entry follows its item, or is cleared when its item went.
    void rowsKeptThroughAChangeShowTheListAndFollowTheCurrentItem() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadResDef(kDefinition), 0); // "Idle Speed", "Rev Limit"
        COverviewEntry* pParams = Cat(COverviewView::kParameters);
        auto listed = [this] {
            QStringList out;
            for (const auto& p : Doc().m_Params)
                out << QString::fromStdString(p->m_strName);
            return out;
        };
        auto change = [this](const char* pszGoing, std::initializer_list<const char*> coming) {
            CListsChange lists(Doc());
            for (const auto& p : Doc().m_Params)
                if (p->m_strName == pszGoing) {
                    QCOMPARE(Doc().DeleteItem(p.get()), int{ITEM_DONE});
                    break;
                }
            for (const char* pszName : coming)
                Doc().AddNamedItem(ResourceKind::Param, pszName)->m_nLevel = 3;
            Doc().SortByName();
        };
        m_pView->Tree()->setCurrentItem(pParams->child(1)); // "Rev Limit"
        change("Idle Speed", {"Beta", "Alpha"});
        QCOMPARE(Children(pParams), QStringList({"Alpha", "Beta", "Rev Limit"}));
        QCOMPARE(Children(pParams), listed());
        QCOMPARE(m_pView->Tree()->currentItem()->text(0), QString("Rev Limit"));
        QCOMPARE(pParams->child(0)->data(0, COverviewEntry::kPictureRole).toInt(),
                 StatePictures::kFirstLevel + 3);
        change("Rev Limit", {"Gamma"});
        QCOMPARE(Children(pParams), QStringList({"Alpha", "Beta", "Gamma"}));
        QVERIFY(!m_pView->Tree()->currentItem());
        // Single changes afterwards still find their entries.
        QCOMPARE(Doc().DeleteItem(Doc().m_Params.front().get()), int{ITEM_DONE});
        QCOMPARE(Children(pParams), QStringList({"Beta", "Gamma"}));
    }

    // A patch names its state, which follows memory 1; its menu applies and removes it, one
    // step each, and says why when it cannot.
    void aPatchShowsItsStateAndIsAppliedFromItsMenu() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        auto* pPatch = static_cast<CPatchRes*>(Doc().AddItem(ResourceKind::Patch));
        pPatch->m_strName = "Limiter";
        PatchEntry entry;
        entry.nAddress = 0x300;
        entry.patch = {0x12, 0x34};
        entry.original = {Doc().m_Image[0].m_pData[0x300], Doc().m_Image[0].m_pData[0x301]};
        pPatch->m_entries = {entry};
        Doc().AnnounceItem(pPatch);
        auto* pEntry = static_cast<COverviewEntry*>(Cat(COverviewView::kPatches)->child(0));
        QCOMPARE(pEntry->text(0), QString("Limiter (not applied)"));
        std::unique_ptr<QMenu> pMenu(m_pView->MakeContextMenu(pEntry));
        QVERIFY(MenuTexts(pMenu.get()).contains("Apply Patch"));
        QVERIFY(MenuTexts(pMenu.get()).contains("Remove Patch"));
        m_pView->RunEntryCommand(COverviewView::kMenuApplyPatch, pEntry);
        QCOMPARE(int(Doc().m_Image[0].m_pData[0x301]), 0x34);
        QCOMPARE(pEntry->text(0), QString("Limiter (applied)"));
        QCOMPARE(Doc().Journal().UndoName(), std::string("Apply Patch"));
        QVERIFY(Doc().Undo());
        QCOMPARE(pEntry->text(0), QString("Limiter (not applied)"));
        pPatch->m_entries[0].original.clear();
        m_prompts.m_nMessages = 0;
        m_pView->RunEntryCommand(COverviewView::kMenuRemovePatch, pEntry);
        QCOMPARE(m_prompts.m_nMessages, 1);
        QCOMPARE(m_prompts.m_strLastMessage,
                 std::string("Cannot remove patch \"Limiter\": entry 1 (0x0300) gives no original "
                             "bytes. Nothing was written."));
        QCOMPARE(pEntry->text(0), QString("Limiter (indeterminate)"));
    }

    // "Save Memory As..." renames the first memory entry (hint 12) only when the file was
    // written; a failed save says why and leaves the entry, the path and the old file.
    void savingMemoryRenamesTheFirstEntryOnlyOnSuccess() {
        TempDir dir;
        CScriptedFileDialogs files;
        m_pApp->SetFileDialogs(&files);
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        const std::string failed = dir.Path("missing-folder/work.bin");
        files.m_answers.push_back(QString::fromStdString(failed));
        QVERIFY(m_pApp->Execute(Cmd::kSaveMemoryAs));
        QCOMPARE(files.m_defaults.value(0), QString::fromStdString(kImage));
        QVERIFY(m_prompts.m_strLastMessage.find("Unable to save the memory image") !=
                std::string::npos);
        QCOMPARE(Children(Cat(COverviewView::kMemoryFiles)),
                 QStringList{QString("1 - ") + QString::fromStdString(kImage)});
        QCOMPARE(Doc().m_Image[0].m_strPath, kImage);
        const std::string saved = dir.Path("work.bin");
        files.m_answers.push_back(QString::fromStdString(saved));
        QVERIFY(m_pApp->Execute(Cmd::kSaveMemoryAs));
        QCOMPARE(Children(Cat(COverviewView::kMemoryFiles)),
                 QStringList{QString("1 - ") + QString::fromStdString(saved)});
        QCOMPARE(TempDir::Read(saved).size(), size_t(57344));
        m_pApp->SetFileDialogs(nullptr);
    }

    // A load that fails must say so: silence would leave the tuner believing the file is in.
    void failedLoadsAreReportedAndChangeNothing() {
        TempDir dir;
        CScriptedFileDialogs files;
        m_pApp->SetFileDialogs(&files);
        const std::string missing = dir.Path("missing.bin");
        files.m_answers.push_back(QString::fromStdString(missing));
        QVERIFY(m_pApp->Execute(Cmd::kLoadMemory));
        QVERIFY(m_prompts.m_strLastMessage.find("Unable to load the memory image") !=
                std::string::npos);
        QVERIFY(m_prompts.m_strLastMessage.find("No such file") != std::string::npos);
        QCOMPARE(Doc().m_nCount, 0);
        QCOMPARE(Children(Cat(COverviewView::kMemoryFiles)), QStringList{});

        QCOMPARE(Doc().LoadMemory(kImage), 0);
        files.m_answers.push_back(QString::fromStdString(dir.Path("missing.rdt")));
        QVERIFY(m_pApp->Execute(Cmd::kLoadResDef));
        QVERIFY(m_prompts.m_strLastMessage.find("Unable to load the resource definition") !=
                std::string::npos);
        QVERIFY(Doc().m_strResDefPath.empty());
        m_pApp->SetFileDialogs(nullptr);
    }

    void removingSlotTwoOfThreeRenumbersAndKeepsTheSwatches() {
        TempDir dir;
        const std::string a = dir.WriteBytes("a.bin", std::vector<uint8_t>(64, 1));
        const std::string b = dir.WriteBytes("b.bin", std::vector<uint8_t>(64, 2));
        const std::string c = dir.WriteBytes("c.bin", std::vector<uint8_t>(64, 3));
        for (const std::string& path : {a, b, c})
            QCOMPARE(Doc().LoadMemory(path), 0);
        COverviewEntry* pSlot2 = m_pView->FindMemoryEntry(1);
        QVERIFY(pSlot2);
        QCOMPARE(MenuTexts(std::unique_ptr<QMenu>(m_pView->MakeContextMenu(pSlot2)).get()),
                 QStringList({"View", "Remove"}));
        m_pView->RunEntryCommand(COverviewView::kMenuRemove, pSlot2);
        QCOMPARE(m_prompts.m_strLastQuestion, std::string("Remove ?"));
        const COverviewEntry* pFiles = Cat(COverviewView::kMemoryFiles);
        QCOMPARE(Children(pFiles), QStringList({QString::fromStdString("1 - " + a),
                                                QString::fromStdString("2 - " + c)}));
        // The second entry now shows record 3's swatch: red.
        QCOMPARE(pFiles->child(1)->data(0, COverviewEntry::kPictureRole).toInt(), 3);
        const QImage swatch = pFiles->child(1)->icon(0).pixmap(16, 16).toImage();
        QCOMPARE(swatch.pixelColor(8, 8), QColor(255, 0, 0));
        // Slot 1 has no "Remove".
        QCOMPARE(
            MenuTexts(std::unique_ptr<QMenu>(m_pView->MakeContextMenu(m_pView->FindMemoryEntry(0)))
                          .get()),
            QStringList{"View"});
    }

    void deleteAsksAndOnlyDeletesResources() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadResDef(kDefinition), 0);
        COverviewEntry* pIdle =
            static_cast<COverviewEntry*>(Cat(COverviewView::kParameters)->child(0));
        m_prompts.m_bAnswer = false;
        m_pView->RunEntryCommand(COverviewView::kMenuDelete, pIdle);
        QCOMPARE(m_prompts.m_strLastQuestion, "Delete \"" + pIdle->text(0).toStdString() + "\"?");
        QCOMPARE(int(Doc().m_Params.size()), 2);
        // A memory entry: the question is asked, and on Yes nothing is deleted.
        m_prompts.m_bAnswer = true;
        m_prompts.m_strLastQuestion.clear();
        m_pView->RunEntryCommand(COverviewView::kMenuDelete, m_pView->FindMemoryEntry(0));
        QCOMPARE(m_prompts.m_strLastQuestion,
                 "Delete \"" + m_pView->FindMemoryEntry(0)->text(0).toStdString() + "\"?");
        QCOMPARE(Doc().m_nCount, 1);
        QCOMPARE(Cat(COverviewView::kMemoryFiles)->childCount(), 1);
        // The Del key on the selected resource entry, through the window's key table.
        m_pView->Tree()->setCurrentItem(pIdle);
        QWidget* pWindow = m_pApp->MainFrame();
        pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        QTest::keyClick(m_pView->Tree(), Qt::Key_Delete);
        QCOMPARE(int(Doc().m_Params.size()), 1);
        QCOMPARE(Children(Cat(COverviewView::kParameters)), QStringList{"Rev Limit"});
    }

    void contextMenusBelongToTheirEntries() {
        QCOMPARE(m_pView->PopupFor(Cat(COverviewView::kMemoryFiles)), int(COverviewView::kNoPopup));
        QCOMPARE(m_pView->PopupFor(Cat(COverviewView::kResourceDefinition)),
                 int(COverviewView::kNoPopup));
        QVERIFY(!m_pView->MakeContextMenu(Cat(COverviewView::kMemoryFiles)));
        std::unique_ptr<QMenu> pNew(m_pView->MakeContextMenu(Cat(COverviewView::kMaps)));
        QCOMPARE(MenuTexts(pNew.get()), QStringList{"New"});
        // "New" opens the new map's definition dialog at once; here it is cancelled.
        CScriptedDefinitionDialogs definitions;
        int nAsked = 0;
        definitions.m_EditMap = [&](CMapRes&) { return ++nAsked, false; };
        m_pApp->SetDefinitionDialogs(&definitions);
        m_pView->RunEntryCommand(COverviewView::kMenuNew, Cat(COverviewView::kMaps));
        m_pApp->SetDefinitionDialogs(nullptr);
        QCOMPARE(nAsked, 1);
        QCOMPARE(Children(Cat(COverviewView::kMaps)), QStringList{"New Map"});
        auto* pEntry = static_cast<COverviewEntry*>(Cat(COverviewView::kMaps)->child(0));
        std::unique_ptr<QMenu> pMenu(m_pView->MakeContextMenu(pEntry));
        QCOMPARE(MenuTexts(pMenu.get()),
                 QStringList({"View", "Edit", "Delete", "Basic", "Advanced", "Expert", "Genius"}));
        QCOMPARE(pMenu->defaultAction()->text(), QString("View"));
        QVERIFY(pMenu->actions().at(4)->isChecked()); // "Basic": the new map's level
        m_pView->RunEntryCommand(COverviewView::kMenuBasic + 2, pEntry);
        QCOMPARE(pEntry->data(0, COverviewEntry::kPictureRole).toInt(),
                 StatePictures::kFirstLevel + 2);
        // A renamed item shows its new name at once (hint 111 re-fetches it).
        Doc().m_Maps[0]->m_strName = "Renamed";
        Doc().Notify(nullptr, HINT_MAP_CHANGED, Doc().m_Maps[0].get());
        QCOMPARE(Children(Cat(COverviewView::kMaps)), QStringList{"Renamed"});
    }

    void definitionWithoutVersionShowsUnknown() {
        TempDir dir;
        const std::string rdt = dir.Write("x.rdt", "BEGIN PARAM \"P\"\r\nEND \r\n");
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadResDef(rdt), 0);
        QCOMPARE(Children(Cat(COverviewView::kResourceDefinition)),
                 QStringList({QString::fromStdString(rdt), QString::fromUtf8("Copyright © unknown"),
                              "Version unknown"}));
        // Saving under a new name renames the entry (hint 21).
        const std::string saved = dir.Path("saved.rdt");
        QCOMPARE(Doc().SaveResDef(saved), 0);
        QCOMPARE(Cat(COverviewView::kResourceDefinition)->child(0)->text(0),
                 QString::fromStdString(saved));
    }

    // Items are grouped by category under their kind, an item of several categories under
    // each, those without one after the groups; groups follow level, edits and deletions.
    void categoriesGroupTheItemsOfEachKind() {
        TempDir dir;
        const std::string rdt =
            dir.Write("c.rdt", "BEGIN PARAM \"A\"\r\nDESCRIPTION \"Warm%20up%0Aonly\"\r\n"
                               "CATEGORY \"Idle\"\r\nCATEGORY \"Fuel\"\r\nEND \r\n"
                               "BEGIN PARAM \"B\"\r\nLEVEL 2\r\nCATEGORY \"Idle\"\r\nEND \r\n"
                               "BEGIN PARAM \"C\"\r\nEND \r\n"
                               "BEGIN MAP \"D\"\r\nCATEGORY \"Fuel\"\r\nEND \r\n");
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadResDef(rdt), 0);
        COverviewEntry* pParams = Cat(COverviewView::kParameters);
        QCOMPARE(Children(pParams), QStringList({"Fuel", "Idle", "C"}));
        auto group = [&](const char* pszName) {
            return m_pView->FindGroup(COverviewView::kParameters, pszName);
        };
        QVERIFY(group("Fuel") && group("Idle"));
        QCOMPARE(Children(group("Fuel")), QStringList{"A"});
        QCOMPARE(Children(group("Idle")), QStringList({"A", "B"}));
        QCOMPARE(Children(Cat(COverviewView::kMaps)), QStringList{"Fuel"});
        const CParamRes* pA = Doc().m_Params[0].get();
        QCOMPARE(m_pView->FindResourceEntries(COverviewView::kParameters, pA).size(), size_t(2));
        // The tip and the status bar give the description.
        const QString strTip = group("Fuel")->child(0)->data(0, Qt::ToolTipRole).toString();
        QVERIFY(strTip.contains("Warm up<br>only"));
        m_pView->Tree()->setCurrentItem(group("Idle")->child(1));
        m_pView->Tree()->setCurrentItem(group("Idle")->child(0));
        QCOMPARE(m_pApp->MainFrame()->statusBar()->currentMessage(), QString("A: Warm up only"));
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic));
        QCOMPARE(Children(group("Idle")), QStringList{"A"});
        QVERIFY(m_pApp->Execute(Cmd::kLevelBasic + 3));
        QCOMPARE(Children(group("Idle")), QStringList({"A", "B"}));
        // Categories changed in the definition move the entries; empty groups go.
        Doc().m_Params[0]->m_categories = {"Spark"};
        Doc().m_Params[0]->SetLevel(0);
        QCOMPARE(Children(pParams), QStringList({"Idle", "Spark", "C"}));
        QCOMPARE(Children(group("Idle")), QStringList{"B"});
        Doc().DeleteItem(Doc().m_Params[1].get());
        QCOMPARE(Children(pParams), QStringList({"Spark", "C"}));
    }

    void printingDrawsTheListedEntries() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QImage page(600, 800, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        QVERIFY(m_pView->CanPrint());
        QCOMPARE(m_pView->PrintPageCount(painter, page.rect()), 1);
        m_pView->PrintPage(painter, page.rect(), 0);
        painter.end();
        int nInk = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2)
                nInk += page.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(nInk > 100); // the seven lines of text are there
        QImage tiny(600, 20, QImage::Format_RGB32);
        QPainter small(&tiny);
        QVERIFY(m_pView->PrintPageCount(small, tiny.rect()) >= 7); // one line a page
    }

    void enterOpensTheSelectedEntry() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadResDef(kDefinition), 0);
        CProject* pProject = m_pApp->ActiveProject();
        const size_t nFrames = pProject->Frames().size();
        QWidget* pWindow = m_pApp->MainFrame();
        pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        QTest::keyClick(m_pView->Tree(), Qt::Key_Return); // nothing selected: nothing opens
        QCOMPARE(pProject->Frames().size(), nFrames);
        m_pView->Tree()->setCurrentItem(Cat(COverviewView::kParameters)->child(0));
        QTest::keyClick(m_pView->Tree(), Qt::Key_Return);
        QCOMPARE(pProject->Frames().size(), nFrames + 1);
        QCOMPARE(m_pApp->MainFrame()->ActiveChild()->KindId(), int(ViewKindId::kParam));
    }

    void doubleClickOpensAfterTheClick() {
        QCOMPARE(Doc().LoadMemory(kImage), 0);
        QCOMPARE(Doc().LoadResDef(kDefinition), 0);
        CProject* pProject = m_pApp->ActiveProject();
        const size_t nFrames = pProject->Frames().size();
        COverviewEntry* pMap = static_cast<COverviewEntry*>(Cat(COverviewView::kMaps)->child(0));
        emit m_pView->Tree()->itemDoubleClicked(pMap, 0);
        QCOMPARE(pProject->Frames().size(), nFrames); // not yet: after the click
        DrainEvents();
        QCOMPARE(pProject->Frames().size(), nFrames + 1);
        QCOMPARE(Doc().m_pViewMap, Doc().m_Maps[0].get());
        // A category entry opens nothing.
        emit m_pView->Tree()->itemDoubleClicked(Cat(COverviewView::kMaps), 0);
        DrainEvents();
        QCOMPARE(pProject->Frames().size(), nFrames + 1);
    }
};

QTEST_MAIN(OverviewTest)
#include "OverviewTest.moc"
