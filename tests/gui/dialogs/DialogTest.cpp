// Catches faults in the dialogs: a definition dialog that loses or garbles a field on the
// way in or out, stores a field that does not parse, changes the item on Cancel or forgets
// the changed hint; value fields that accept text that is not a number; blend shares and
// copy-from choices that do not follow the loaded images.
#include "../GuiTestSupport.h"

#include "../../support/HintRecorder.h"
#include "base/SettingsStore.h"
#include "base/UserPrompts.h"
#include "document/OrvelDoc.h"
#include "resources/ChecksumRes.h"
#include "resources/FuncRes.h"
#include "resources/MapRes.h"
#include "resources/ParamRes.h"
#include "resources/PatchRes.h"
#include "views/common/FileDialogs.h"
#include "views/common/NumberField.h"
#include "views/common/ViewServices.h"
#include "views/dialogs/DefinitionDialogsQt.h"
#include "views/dialogs/ValueDialogsQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Answers the prompts the dialogs show; nothing else of the program is needed.
class CDialogServices : public CViewServices {
public:
    // The dialogs reach their prompts through the registered services, so this object registers
    // itself for as long as it lives. The destructor clears the pointer while the members still
    // exist.
    CDialogServices() { SetViewServices(this); }
    ~CDialogServices() override { SetViewServices(nullptr); }
    CUserPrompts& Prompts() override { return m_prompts; }
    ValueDialogs& ValueDialogsFor() override { return m_values; }
    DefinitionDialogs& DefinitionDialogsFor() override { return m_definitions; }
    CFileDialogs& FileDialogsFor() override { return m_files; }
    // From here on the overrides are inert answers: an empty path, a view that does not open, and
    // calls without effect.
    QString PortPath(int) override { return {}; }
    bool OpenView(COrvelDoc&, int) override { return false; }
    void SetCursorInfo(const QString&) override {}
    void SetRotationText(const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    // Records the messages a dialog shows. A test that looks at the last message or the count
    // assigns a fresh object first.
    CScriptedPrompts m_prompts;
    CQtValueDialogs m_values;
    CQtDefinitionDialogs m_definitions;
    CScriptedFileDialogs m_files;
};

// Works the next modal dialog once it is up: fill fields, then OK or Cancel.
void WhenModal(std::function<void(QDialog*)> work) {
    // The timer is queued before the dialog exists and fires inside the dialog's own event loop.
    // So WhenModal must be called before the blocking call that opens the dialog; called after it,
    // the dialog would wait with nobody to work it. The work is copied because this function has
    // returned by then.
    QTimer::singleShot(0, [work] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed QVERIFY leaves just this lambda. The failure is recorded, but the test function
        // goes on after its dialog call.
        QVERIFY(pDialog);
        work(pDialog);
        // A check that failed inside must not leave the dialog waiting for ever.
        if (pDialog->isVisible()) pDialog->reject();
    });
}

// Controls carry their number in the object name: 1001 is looked up as "ctl1001". The class must
// fit as well, so a control of that number but of another type counts as missing. Numbers are
// local to a dialog: 1056 is a push button for a parameter and a line edit for a function.
template <class T> T* Ctl(QDialog* pDialog, int nId) {
    T* p = pDialog->findChild<T*>(QString("ctl%1").arg(nId));
    if (!p) qWarning("control %d missing", nId);
    return p;
}
// Replaces the whole text at once. QLineEdit::setText emits textChanged but not textEdited, unlike
// typed keys.
void SetText(QDialog* d, int nId, const QString& s) {
    Ctl<QLineEdit>(d, nId)->setText(s);
}
// Goes through the real button, so the dialog's own checks run. A refused field leaves the dialog
// visible, which the tests check straight after this call.
void ClickOk(QDialog* d) {
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}
void ClickCancel(QDialog* d) {
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
}
} // namespace

// Qt Test runs all the slots on one object, so the services and their recorded messages live on
// from test to test. Each definition test builds its own document and sets a worker with
// WhenModal. It then calls EditDefinition, which blocks until the worker closes the dialog, and
// compares the item afterwards.
class DialogTest : public QObject {
    Q_OBJECT
    CDialogServices m_services;
    // The documents get prompts of their own, so their messages do not mix with those recorded for
    // the dialogs.
    CScriptedPrompts m_docPrompts;
    CMemorySettings m_settings;

private slots:
    void parameterDefinitionRoundTrip() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        HintRecorder hints;
        // The recorder stands in for a view, to see which hints the document sends when a dialog
        // ends.
        doc.AttachView(&hints);
        CParamRes* p = doc.AddParam();
        p->m_strName = "Idle";
        p->m_nAddress = 0x1A2;
        WhenModal([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Parameter Definition"));
            // Addresses are padded to four hexadecimal digits: 0x1A2 is shown as 0x01A2. No
            // address base is set here, so the offset is shown unchanged.
            QCOMPARE(Ctl<QLineEdit>(d, 1001)->text(), QString("0x01A2"));
            QVERIFY(!Ctl<QLineEdit>(d, 1058)->isEnabled());
            QVERIFY(!Ctl<QPushButton>(d, 1056)->isEnabled());
            SetText(d, 1000, "Idle Speed");
            SetText(d, 1001, "010"); // "%i": octal
            Ctl<QComboBox>(d, 1026)->setCurrentIndex(5);
            Ctl<QComboBox>(d, 1027)->setCurrentIndex(1);
            SetText(d, 1014, "2.5");
            SetText(d, 1024, "rpm");
            SetText(d, 1073, "P_IDLE");
            Ctl<QComboBox>(d, 1085)->setCurrentIndex(2);
            ClickOk(d);
        });
        // Returns after the worker above has run and the dialog is closed, so the comparisons
        // below see the final item.
        QCOMPARE(p->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(p->m_strName, std::string("Idle Speed"));
        // The leading 0 makes the text octal: "010" is 1 * 8 + 0 = 8, where a decimal reading
        // would give 10.
        QCOMPARE(p->m_nAddress, 8);
        // The row of the type list is translated into a type code, not stored as it is: row 5
        // gives 0x32, and row 3 in the function dialog gives 0x22.
        QCOMPARE(p->m_nType, 0x32);
        QCOMPARE(p->m_nFormula, 1);
        QCOMPARE(p->m_dScale, 2.5);
        QCOMPARE(p->m_strUnits, std::string("rpm"));
        QCOMPARE(p->m_strId, std::string("P_IDLE"));
        QCOMPARE(p->m_nLevel, 2);
        // One hint for the whole OK, however many fields changed.
        QCOMPARE(hints.Hints(), std::vector<int>{HINT_PARAM_CHANGED});

        // Cancel changes nothing and sends nothing.
        WhenModal([](QDialog* d) {
            SetText(d, 1000, "Other");
            ClickCancel(d);
        });
        QCOMPARE(p->EditDefinition(m_services.m_definitions), int(kDialogCancel));
        QCOMPARE(p->m_strName, std::string("Idle Speed"));
        // The recorder still holds the hint of the first OK, so a count of 1 means that Cancel
        // added none.
        QCOMPARE(hints.Hints().size(), size_t(1));
        // The recorder is declared after the document and so is destroyed before it. Detaching
        // keeps the document from holding a pointer to a recorder that is gone.
        doc.DetachView(&hints);
    }

    // An older definition file holds Latin-1 texts: OK in a dialog must not rewrite the
    // bytes of a field the user did not touch (that would corrupt the file on the next save).
    void definitionTextsKeepTheirBytes() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        CParamRes* p = doc.AddParam();
        p->m_strName = "Coolant temp";
        // The literal is split because a hexadecimal escape takes every hex digit that follows:
        // "\xB0C" would be read as one escape with the C in it.
        p->m_strUnits = "\xB0"
                        "C"; // Latin-1 degree sign
        WhenModal([](QDialog* d) {
            // A lone byte B0 is not valid UTF-8, so the text is shown as Latin-1. Only the name is
            // edited below; the units must come back as the same two bytes.
            QCOMPARE(Ctl<QLineEdit>(d, 1024)->text(), QString::fromUtf8("\u00B0C"));
            SetText(d, 1000, "Coolant temperature");
            ClickOk(d);
        });
        QCOMPARE(p->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(p->m_strName, std::string("Coolant temperature"));
        QCOMPARE(p->m_strUnits, std::string("\xB0"
                                            "C"));

        WhenModal([](QDialog* d) {
            // Now the field itself is edited, so its bytes must be written anew. The encoding
            // follows the old text: B0 43 becomes B0 46, not C2 B0 46.
            SetText(d, 1024, QString::fromUtf8("\u00B0F"));
            ClickOk(d);
        });
        QCOMPARE(p->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(p->m_strUnits, std::string("\xB0"
                                            "F")); // a Latin-1 text stays Latin-1

        // Same sign on the screen, but these bytes are valid UTF-8. The same edit must therefore
        // give C2 B0 46.
        p->m_strUnits = "\xC2\xB0"
                        "C"; // the same text in UTF-8
        WhenModal([](QDialog* d) {
            SetText(d, 1024, QString::fromUtf8("\u00B0F"));
            ClickOk(d);
        });
        QCOMPARE(p->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(p->m_strUnits, std::string("\xC2\xB0"
                                            "F"));
    }

    // Every item's definition dialog shows and edits its description (several lines, any
    // length, quotes kept) and its categories; empty and repeated categories are dropped.
    void descriptionAndCategoriesInTheDefinitionDialogs() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        std::vector<CResource*> items = {doc.AddParam(), doc.AddMap(), doc.AddFunc()};
        // Holds what a name or a unit text may not keep: double quotes, a line break and more than
        // 123 characters. The description must return all of it unchanged.
        const QString strLong = QString("Set \"1\" to disable.\nSecond line ") + QString(150, 'x');
        for (CResource* pItem : items) {
            pItem->m_strDescription = "Line one\nLine two";
            pItem->m_categories = {"Fuel", "Idle"};
            WhenModal([&](QDialog* d) {
                auto* pText = d->findChild<QPlainTextEdit*>("ctlDescription");
                auto* pCategories = d->findChild<QLineEdit*>("ctlCategories");
                QVERIFY(pText && pCategories);
                QCOMPARE(pText->toPlainText(), QString("Line one\nLine two"));
                QCOMPARE(pCategories->text(), QString("Fuel; Idle"));
                pText->setPlainText(strLong);
                // Split at the semicolons this gives "Idle", a blank, "Spark" with blanks around
                // it and "Idle" again. Blanks are trimmed, the empty part and the repeat are
                // dropped, and the order of first appearance stays: Idle, Spark.
                pCategories->setText("Idle; ; Spark ;Idle");
                ClickOk(d);
            });
            QCOMPARE(pItem->EditDefinition(m_services.m_definitions), int(kDialogOk));
            QCOMPARE(QString::fromStdString(pItem->m_strDescription), strLong);
            QCOMPARE(pItem->m_categories, (std::vector<std::string>{"Idle", "Spark"}));
        }
    }

    // With an address base the dialogs show and read the unit's addresses; File Offsets
    // shows the offsets again. The item keeps the file offset either way.
    void addressesAreTheUnitsUnlessOffsetsAreAsked() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        // Shown address = file offset + base: 0xB538 + 0x2000 = 0xD538. On the way back the base
        // is taken off: 0xD540 - 0x2000 = 0xB540.
        doc.m_nAddressBase = 0x2000;
        CParamRes* p = doc.AddParam();
        p->m_nAddress = 0xB538;
        WhenModal([](QDialog* d) {
            QCOMPARE(Ctl<QLineEdit>(d, 1001)->text(), QString("0xD538"));
            SetText(d, 1001, "0xD540");
            ClickOk(d);
        });
        QCOMPARE(p->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(p->m_nAddress, 0xB540);
        CFuncRes* f = doc.AddFunc();
        f->m_X.m_nAddress = 0x100;
        // The base stays set, but the next dialog must ignore it in both directions: 0x100 is
        // shown as 0x0100, not 0x2100, and is stored as 0x100 again.
        doc.m_bFileOffsets = true;
        WhenModal([](QDialog* d) {
            QCOMPARE(Ctl<QLineEdit>(d, 1034)->text(), QString("0x0100"));
            ClickOk(d);
        });
        QCOMPARE(f->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(f->m_X.m_nAddress, 0x100);
    }

    void mapDefinitionRefusesAFieldThatDoesNotParse() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        CMapRes* m = doc.AddMap();
        m->m_nColOptions = 0x8000; // a bit the dialog does not own
        // Earlier tests share these services. A fresh object makes sure that the message checked
        // below comes from this dialog.
        m_services.m_prompts = CScriptedPrompts();
        WhenModal([this](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Map Definition"));
            SetText(d, 1002, "8");
            SetText(d, 1003, "4");
            SetText(d, 1028, "-2");
            SetText(d, 1018, "a|b|c|d");
            Ctl<QCheckBox>(d, 1070)->setChecked(true);
            Ctl<QCheckBox>(d, 1025)->setChecked(true);
            SetText(d, 1008, "12x"); // Max: not a number
            ClickOk(d);
            // A refused OK keeps the dialog open with the typed texts, so the worker can correct
            // the one field and press OK again.
            QVERIFY(d->isVisible());
            QCOMPARE(m_services.m_prompts.m_strLastMessage, std::string("Please enter a number."));
            // The focus is moved to the field at fault. QDialog::focusWidget answers for the
            // dialog's own children, so the window need not be active for this check.
            QCOMPARE(d->focusWidget(), Ctl<QLineEdit>(d, 1008));
            SetText(d, 1008, "573.75");
            // A well-formed number can still be refused for its range. -90, tried next, lies
            // inside it.
            SetText(d, 1127, "400"); // outside -180..360
            ClickOk(d);
            QVERIFY(d->isVisible());
            SetText(d, 1127, "-90");
            ClickOk(d);
        });
        QCOMPARE(m->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(m->m_nCols, 8);
        QCOMPARE(m->m_nRows, 4);
        QCOMPARE(m->m_nColStep, -2);
        QCOMPARE(m->m_strRowLabels, std::string("a|b|c|d"));
        // The dialog sets its own bit and keeps the one it does not know: 0x8000 | 0x0001 =
        // 0x8001. Writing the option word from the check boxes alone would lose 0x8000.
        QCOMPARE(m->m_nColOptions, 0x8001);
        QVERIFY(m->m_bBrowse);
        QCOMPARE(m->m_dMax, 573.75);
        QCOMPARE(m->m_nRotateY, -90);
    }

    // A text the definition file cannot hold, and a real beyond single precision, would not
    // read back the same after a save: the dialog changes the text visibly and refuses the real.
    void definitionTextsAndRealsThatAFileCannotHold() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        CParamRes* p = doc.AddParam();
        m_services.m_prompts = CScriptedPrompts();
        WhenModal([this](QDialog* d) {
            SetText(d, 1000, "Idle\" BEGIN MAP \"Speed");
            SetText(d, 1024, QString(150, 'u'));
            SetText(d, 1014, "1e300");
            ClickOk(d);
            QVERIFY(d->isVisible());
            // The two changed texts share one message, and the dialog stays open so that the user
            // sees them before they are stored. The quotes have become apostrophes and 150
            // characters were cut to 123. The real is not complained of yet.
            QCOMPARE(m_services.m_prompts.m_nMessages, 1);
            QCOMPARE(Ctl<QLineEdit>(d, 1000)->text(), QString("Idle' BEGIN MAP 'Speed"));
            QCOMPARE(Ctl<QLineEdit>(d, 1024)->text().size(), 123);
            // The texts now pass, so this OK gets as far as the real. 1e300 is a valid double but
            // lies above the greatest single-precision value, about 3.4e38; 1e30 lies below it.
            ClickOk(d);
            QVERIFY(d->isVisible());
            QVERIFY(m_services.m_prompts.m_strLastMessage.find("Please enter a number between") !=
                    std::string::npos);
            SetText(d, 1014, "1e30");
            ClickOk(d);
        });
        QCOMPARE(p->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(p->m_strName, std::string("Idle' BEGIN MAP 'Speed"));
        QCOMPARE(p->m_strUnits, std::string(123, 'u'));
        QCOMPARE(p->m_dScale, 1e30);
    }

    void functionDefinitionRoundTrip() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        CFuncRes* f = doc.AddFunc();
        WhenModal([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Fuction Definition"));
            SetText(d, 1032, "5");
            // X and Y get different addresses, so exchanging the two would show in the comparisons
            // below.
            SetText(d, 1034, "0x3000");
            SetText(d, 1045, "0x3002");
            SetText(d, 1055, "4");
            SetText(d, 1056, "4");
            Ctl<QComboBox>(d, 1036)->setCurrentIndex(3);
            SetText(d, 1048, "%5.1f");
            SetText(d, 1054, "24");
            ClickOk(d);
        });
        QCOMPARE(f->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(f->m_nSize, 5);
        QCOMPARE(f->m_X.m_nAddress, 0x3000);
        QCOMPARE(f->m_Y.m_nAddress, 0x3002);
        QCOMPARE(f->m_X.m_nStep, 4);
        QCOMPARE(f->m_Y.m_nStep, 4);
        QCOMPARE(f->m_X.m_nType, 0x22);
        QCOMPARE(f->m_Y.m_strFormat, std::string("%5.1f"));
        QCOMPARE(f->m_Y.m_dMax, 24.0);
    }

    // A patch's entries, one a line in the unit's addresses, come back as the item holds
    // them; a line that is none keeps the dialog open and is named.
    void patchDefinitionEntries() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        doc.AddImage(0x100);
        doc.m_nAddressBase = 0x2000;
        // AddItem returns the general item type; the cast holds because the kind asked for is a
        // patch.
        auto* p = static_cast<CPatchRes*>(doc.AddItem(ResourceKind::Patch));
        PatchEntry e;
        e.nAddress = 0x10;
        e.patch = {0x91, 0x20};
        e.original = {0x71, 0xDF};
        e.strLabel = "mil off";
        p->m_entries = {e};
        WhenModal([this](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Patch Definition"));
            auto* pEntries = Ctl<QPlainTextEdit>(d, 1200);
            // The parts of an entry line are the address with the base added (0x10 + 0x2000), the
            // patch bytes, the original bytes, and the label after the semicolon.
            QCOMPARE(pEntries->toPlainText(), QString("0x2010 9120 71DF ; mil off"));
            SetText(d, 1000, "Two entries");
            pEntries->setPlainText("0x2010 9120 71DF ; mil off\n0x2020 zz");
            ClickOk(d);
            QVERIFY(d->isVisible());
            QCOMPARE(
                m_services.m_prompts.m_strLastMessage,
                std::string("Entry line 2: bytes are two hexadecimal digits each (\"9120\")."));
            // The blank line is skipped, so three lines give two entries. The last line has no
            // second group of bytes, and its entry therefore has no original.
            pEntries->setPlainText("0x2010 9120 71DF ; mil off\n\n0x2020 0102");
            ClickOk(d);
        });
        QCOMPARE(p->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(p->m_strName, std::string("Two entries"));
        QCOMPARE(p->m_entries.size(), size_t(2));
        // The first entry has gone out as text and come back equal in all that its comparison
        // covers; its address went from 0x10 to 0x2010 and back.
        QVERIFY(p->m_entries[0] == e);
        QCOMPARE(p->m_entries[1].nAddress, 0x20);
        QVERIFY(p->m_entries[1].patch == (std::vector<uint8_t>{1, 2}));
        QVERIFY(!p->m_entries[1].HasOriginal());
    }

    void checksumDefinitionRoundTrip() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        CChecksumRes* c = doc.AddChecksum();
        WhenModal([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Checksum Definition"));
            QCOMPARE(Ctl<QComboBox>(d, 1068)->itemText(1), QString("Motorola WORD"));
            QCOMPARE(Ctl<QComboBox>(d, 1066)->itemText(2), QString("Twos"));
            SetText(d, 1000, "Sum");
            SetText(d, 1001, "0x10");
            // Here the row of a list is the stored code itself. The stored value's type gets row 2
            // and the elements' type row 1, so that mixing up the two lists would show.
            Ctl<QComboBox>(d, 1068)->setCurrentIndex(2);
            SetText(d, 1063, "0x20");
            SetText(d, 1064, "0x1FFF");
            Ctl<QComboBox>(d, 1026)->setCurrentIndex(1);
            Ctl<QComboBox>(d, 1066)->setCurrentIndex(1);
            ClickOk(d);
        });
        QCOMPARE(c->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QCOMPARE(c->m_strName, std::string("Sum"));
        QCOMPARE(c->m_nAddress, 0x10);
        QCOMPARE(c->m_nChkType, 2);
        QCOMPARE(c->m_nBegin, 0x20);
        QCOMPARE(c->m_nEnd, 0x1FFF);
        QCOMPARE(c->m_nElemType, 1);
        QCOMPARE(c->m_nComplement, 1);
    }

    // A balancing sum: the target is edited only for one, and OK refuses one whose stored
    // value is not one element of its sum (overlapping words), keeping the dialog open.
    void checksumBalancingFields() {
        COrvelDoc doc(&m_docPrompts, &m_settings);
        CChecksumRes* c = doc.AddChecksum();
        WhenModal([this](QDialog* d) {
            QVERIFY(!Ctl<QLineEdit>(d, 1092)->isEnabled());
            SetText(d, 1001, "0xA");
            SetText(d, 1063, "0x0");
            SetText(d, 1064, "0x9FFF");
            Ctl<QComboBox>(d, 1068)->setCurrentIndex(2);
            Ctl<QComboBox>(d, 1026)->setCurrentIndex(2);
            // A real click takes the path a user's click takes, and the target field must become
            // editable at once.
            QTest::mouseClick(Ctl<QCheckBox>(d, 1091), Qt::LeftButton);
            QVERIFY(Ctl<QLineEdit>(d, 1092)->isEnabled());
            SetText(d, 1092, "0xFFFF");
            // The stored word at 0xA covers bytes 0xA and 0xB. With overlapping words these bytes
            // also belong to the words starting at 0x9 and 0xB, so the stored value would enter
            // the sum three times over, in different places. That is why OK refuses.
            ClickOk(d);
            QVERIFY(d->isVisible());
            QVERIFY(m_services.m_prompts.m_strLastMessage.find("A balancing sum stores") == 0);
            // Stepping by whole words from 0x0 gives starts 0x0, 0x2, up to 0xA and beyond. The
            // stored word is now exactly one element, and OK accepts it.
            QTest::mouseClick(Ctl<QCheckBox>(d, 1090), Qt::LeftButton);
            ClickOk(d);
        });
        QCOMPARE(c->EditDefinition(m_services.m_definitions), int(kDialogOk));
        QVERIFY(c->m_bStepWords);
        QVERIFY(c->m_bBalance);
        QCOMPARE(c->m_nTarget, 0xFFFF);
        QCOMPARE(c->m_nAddress, 0xA);
    }

    // Qt Test calls this first and then runs the test of the same name once per row. The column
    // names must match those given to QFETCH.
    void numberFieldsReadOnlyNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("blanks around") << " \t1.5 \t" << true << 1.5;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("exponent") << "-2.5e3" << true << -2500.0;
        QTest::newRow("plus") << "+7" << true << 7.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("trailing") << "1.5x" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("zero without 0") << ".0" << false << 0.0;
        // The C library's strtod would read this as 16, and "nan" as a value too; a field for
        // reals takes neither.
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
        // Well formed, but beyond the range of a double, where a conversion ends in infinity.
        QTest::newRow("infinite") << "1e999" << false << 0.0;
    }
    void numberFieldsReadOnlyNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto d = NumberField::ParseReal(text);
        QCOMPARE(d.has_value(), ok);
        if (ok) QCOMPARE(*d, value);
    }

    void integerFieldsUsePercentI() {
        // The fallback differs from the expected number, so a text that fails to parse also fails
        // the comparison.
        QCOMPARE(NumberField::ParseIntI("010").value_or(-1), 8);
        QCOMPARE(NumberField::ParseIntI(" 0x10 ").value_or(-1), 16);
        QCOMPARE(NumberField::ParseIntI("-12").value_or(0), -12);
        // Blanks around a number are accepted, as in " 0x10 " above, but not inside it. A bare
        // "0x" has no digits and is refused too.
        QVERIFY(!NumberField::ParseIntI("1 0"));
        QVERIFY(!NumberField::ParseIntI(""));
        QVERIFY(!NumberField::ParseIntI("0x"));
        // The decimal reader ignores the meaning of a leading 0: "010" is 10 here and 8 for
        // ParseIntI.
        QCOMPARE(NumberField::ParseIntD("010").value_or(-1), 10);
        QCOMPARE(NumberField::FormatReal(0.1), QString("0.1"));
        QCOMPARE(NumberField::FormatAddress(0x1A2), QString("0x01A2"));
    }

    void valueDialogStaysOpenOnText() {
        m_services.m_prompts = CScriptedPrompts();
        double dValue = 12.5;
        WhenModal([this](QDialog* d) {
            QCOMPARE(d->objectName(), QString("dialog170"));
            QCOMPARE(Ctl<QLineEdit>(d, 1091)->text(), QString("12.5"));
            QCOMPARE(d->findChild<QLabel*>("valueLabel")->text(),
                     QString("\"Idle\" (rpm)\nStores 0.00 to 2550.00"));
            SetText(d, 1091, "abc");
            ClickOk(d);
            QVERIFY(d->isVisible());
            QCOMPARE(m_services.m_prompts.m_strLastMessage, std::string("Please enter a number."));
            SetText(d, 1091, "  3.99 ");
            ClickOk(d);
        });
        // The value is passed by reference. It serves as the preset, shown as 12.5, and receives
        // the answer when OK is accepted.
        QVERIFY(m_services.m_values.EnterValue(ValueDialogs::kParamValueDialog, dValue,
                                               "\"Idle\" (rpm)\nStores 0.00 to 2550.00"));
        QCOMPARE(dValue, 3.99);
    }

    // Smooth: nine weights, equal at first; a weight below 0, or all of them 0, is refused and
    // the dialog stays; the weights given are the next Smooth's preset.
    void smoothDialogTakesNineWeightsAndKeepsThem() {
        // The weights outlive the program run in QSettings. Without this, the 2 stored by an
        // earlier run of this test could appear as a preset where 1 is expected.
        QSettings("ZOLK", "Tarvelo").remove("Smooth/Weights"); // as on a first start
        m_services.m_prompts = CScriptedPrompts();
        SmoothRequest request;
        WhenModal([this](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Smooth"));
            // The fields are named by row, then column, both from 0: "weight21" is the last row's
            // middle weight.
            auto weight = [d](int r, int c) {
                return d->findChild<QLineEdit*>(QString("weight%1%2").arg(r).arg(c));
            };
            QCOMPARE(weight(2, 2)->text(), QString("1"));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    weight(r, c)->setText("0");
            ClickOk(d);
            QVERIFY(d->isVisible());
            QCOMPARE(m_services.m_prompts.m_strLastMessage,
                     std::string("At least one weight must be above 0."));
            // The other eight weights are still 0, so this breaks both rules at once. The message
            // shows that the check for a weight below 0 comes first.
            weight(0, 0)->setText("-1");
            ClickOk(d);
            QVERIFY(d->isVisible());
            QCOMPARE(m_services.m_prompts.m_strLastMessage,
                     std::string("A weight cannot be below 0."));
            weight(0, 0)->setText("0.5");
            weight(1, 1)->setText("2");
            ClickOk(d);
        });
        QVERIFY(m_services.m_values.Smooth(request));
        QCOMPARE(request.dWeight[0][0], 0.5);
        QCOMPARE(request.dWeight[1][1], 2.0);
        QCOMPARE(request.dWeight[2][1], 0.0);
        // A new request with its own equal weights. The 2 found in the middle field therefore
        // comes from the weights kept by the last OK, not from the request.
        SmoothRequest again;
        WhenModal([](QDialog* d) {
            QCOMPARE(d->findChild<QLineEdit*>("weight11")->text(), QString("2"));
            QTest::mouseClick(d->findChild<QPushButton*>("equalWeights"), Qt::LeftButton);
            QCOMPARE(d->findChild<QLineEdit*>("weight00")->text(), QString("1"));
            ClickCancel(d);
        });
        QVERIFY(!m_services.m_values.Smooth(again));
        QCOMPARE(again.dWeight[1][1], 1.0); // Cancel leaves the request as it was
    }

    // Set Value, Add and Multiply by %: the command's title, the label, the preset.
    void valueChangeDialogIsTitledByItsChange() {
        ValueChangeRequest request;
        // The kind of change selects the window title; label and preset are handed in by the
        // caller.
        request.change = ValueChange::kMultiplyPercent;
        request.dValue = 100;
        request.strLabel = "\"Spark\", 12 cells (deg)\nStores 0.00 to 63.75";
        WhenModal([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Multiply by %"));
            QCOMPARE(d->findChild<QLabel*>("valueLabel")->text(),
                     QString("\"Spark\", 12 cells (deg)\nStores 0.00 to 63.75"));
            QCOMPARE(Ctl<QLineEdit>(d, 1091)->text(), QString("100"));
            SetText(d, 1091, "110");
            ClickOk(d);
        });
        QVERIFY(m_services.m_values.ChangeValues(request));
        QCOMPARE(request.dValue, 110.0);
    }

    // Dialog 168: "Y" over the first field, "X" over the second, Tab from Y to X, and the
    // Y value selected so that typing replaces it; Enter is OK, Escape is Cancel.
    void pointDialogTakesYFirst() {
        // The same keys are typed in both rounds and just the last one differs, so the outcome
        // depends on Enter or Escape alone.
        for (const bool bEnter : {true, false}) {
            double dX = 1.5, dY = 2.5;
            WhenModal([bEnter](QDialog* d) {
                QCOMPARE(d->objectName(), QString("dialog168"));
                // QApplication::focusWidget and Tab need an active window, so the test waits for
                // the activation before it looks at the focus.
                d->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(d));
                QStringList labels;
                for (QLabel* pLabel : d->findChildren<QLabel*>())
                    labels << pLabel->text();
                QCOMPARE(labels, QStringList({"\"F\", point 2", "Y", "X"}));
                auto* pY = Ctl<QLineEdit>(d, 1089);
                QCOMPARE(QApplication::focusWidget(), pY);
                QCOMPARE(pY->selectedText(), QString("2.5"));
                // The preset is selected, so the key replaces it: 2.5 becomes 7. Without the
                // selection the digit would be added to the old text.
                QTest::keyClicks(pY, "7");
                QTest::keyClick(pY, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), Ctl<QLineEdit>(d, 1088));
                QTest::keyClicks(QApplication::focusWidget(), "9"); // Tab selected the X value
                QTest::keyClick(QApplication::focusWidget(),
                                bEnter ? Qt::Key_Return : Qt::Key_Escape);
            });
            QCOMPARE(m_services.m_values.EnterPoint(dX, dY, "\"F\", point 2"), bEnter);
            // After Escape the fields held 7 and 9, but the caller's variables must still be 2.5
            // and 1.5.
            QCOMPARE(dY, bEnter ? 7.0 : 2.5);
            QCOMPARE(dX, bEnter ? 9.0 : 1.5);
        }
    }

    void blendSharesFollowTheSliders() {
        BlendRequest request;
        request.nImages = 2;
        // Worked directly, without a modal loop: the sliders are set and the shares read from the
        // object, so WhenModal is not needed.
        CBlendDialog dialog(request);
        QVERIFY(dialog.Slider(0)->isEnabled());
        QVERIFY(dialog.Slider(1)->isEnabled());
        QVERIFY(!dialog.Slider(2)->isEnabled());
        QVERIFY(!dialog.Slider(3)->isEnabled());
        // The label and the share of a memory that is not loaded look as dead as its slider.
        for (int k = 0; k < 4; ++k) {
            const bool bLoaded = k < 2;
            // Two labels belong to a slider: the one whose buddy it is, and the share text,
            // numbered 1104 plus the slider's index.
            for (QLabel* pLabel : dialog.findChildren<QLabel*>())
                if (pLabel->buddy() == dialog.Slider(k) ||
                    pLabel->objectName() == QString("ctl%1").arg(1104 + k))
                    QCOMPARE(pLabel->isEnabled(), bLoaded);
        }
        QCOMPARE(dialog.ShareText(0), QString("100 %"));
        dialog.Slider(1)->setValue(50);
        // A share is the weight divided by the sum of the weights, cut to a whole percent: 100 /
        // 150 gives 66 and 50 / 150 gives 33. The shown shares may thus add up to 99.
        QCOMPARE(dialog.ShareText(0), QString("66 %"));
        QCOMPARE(dialog.ShareText(1), QString("33 %"));
        QCOMPARE(dialog.ShareText(2), QString("0 %"));
        const BlendRequest answer = dialog.Request();
        QCOMPARE(answer.nWeight[1], 50);
        QCOMPARE(answer.nSum, 150);
        QVERIFY(answer.bCopyBefore);
        dialog.Slider(0)->setValue(0);
        dialog.Slider(1)->setValue(0);
        // With a sum of 0 there is nothing to divide by, so memory 1 takes the whole share.
        QCOMPARE(dialog.ShareText(0), QString("100 %")); // all weights 0
        // Rows of slots that hold no image are left out; with all eight loaded, memory 8
        // takes its share like any other.
        QVERIFY(dialog.Slider(3)->isHidden());
        BlendRequest eight;
        eight.nImages = 8;
        CBlendDialog full(eight);
        for (int k = 0; k < 8; ++k)
            QVERIFY(full.Slider(k)->isEnabled() && !full.Slider(k)->isHidden());
        full.Slider(7)->setValue(100);
        // Memory 1 starts at 100 and the others at 0, so raising memory 8 to 100 makes the sum 200
        // and its share 100 / 200 = 50 %.
        QCOMPARE(full.ShareText(7), QString("50 %"));
        QCOMPARE(full.Request().nWeight[7], 100);
        QCOMPARE(full.Request().nSum, 200);
    }

    void copyFromOffersOnlyLoadedMemories() {
        CopyFromRequest two;
        two.nImages = 2;
        CCopyFromDialog dialog(two);
        // Memory 1 is not offered as a source, so button k stands for memory k + 2. With two
        // images just button 0 is usable, and it is chosen in advance.
        QVERIFY(dialog.Radio(0)->isEnabled() && dialog.Radio(0)->isChecked());
        QVERIFY(!dialog.Radio(1)->isEnabled());
        QVERIFY(!dialog.Radio(2)->isEnabled());
        QVERIFY(dialog.OkButton()->isEnabled());
        QVERIFY(dialog.Request().bPaste);
        CopyFromRequest one;
        one.nImages = 1;
        CCopyFromDialog none(one);
        QVERIFY(!none.Radio(0)->isEnabled());
        QVERIFY(!none.Radio(0)->isChecked());
        // With a single image there is no memory to copy from: nothing is chosen and OK cannot be
        // pressed.
        QVERIFY(!none.OkButton()->isEnabled());
        // Six images: memories 2 to 6 are offered, 7 and 8 are not.
        CopyFromRequest six;
        six.nImages = 6;
        CCopyFromDialog five(six);
        for (int k = 0; k < 7; ++k) {
            // Six images leave five sources, buttons 0 to 4. The rest are hidden as well as
            // disabled.
            QCOMPARE(five.Radio(k)->isEnabled(), k < 5);
            QCOMPARE(five.Radio(k)->isHidden(), k >= 5);
        }
        five.Radio(4)->setChecked(true);
        // The answer is the index of the button, not the number of the memory: 4 means memory 6.
        QCOMPARE(five.Request().nSource, 4); // memory 6
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots. The class
// is declared in a source file, so its generated meta-object code is included after it.
QTEST_MAIN(DialogTest)
#include "DialogTest.moc"
