/*
 * Turns each request to edit a definition into one modal dialog run: the override picks the dialog
 * class, Run shows it, and the result tells the caller whether the user accepted.
 */
#include "views/dialogs/DefinitionDialogsQt.h"

#include "views/dialogs/ChecksumDefDialog.h"
#include "views/dialogs/FuncDefDialog.h"
#include "views/dialogs/MapDefDialog.h"
#include "views/dialogs/ParamDefDialog.h"
#include "views/dialogs/PatchDefDialog.h"

#include <QApplication>

namespace {
// Callers name only Dialog; Item is deduced. The dialog takes item by reference and is gone before
// Run returns, so item need only outlive the call.
template <class Dialog, class Item> bool Run(Item& item) {
    Dialog dialog(item, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

bool CQtDefinitionDialogs::EditParamDefinition(CParamRes& item) {
    return Run<CParamDefDialog>(item);
}
bool CQtDefinitionDialogs::EditMapDefinition(CMapRes& item) {
    return Run<CMapDefDialog>(item);
}
bool CQtDefinitionDialogs::EditFuncDefinition(CFuncRes& item) {
    return Run<CFuncDefDialog>(item);
}
bool CQtDefinitionDialogs::EditChecksumDefinition(CChecksumRes& item) {
    return Run<CChecksumDefDialog>(item);
}
bool CQtDefinitionDialogs::EditPatchDefinition(CPatchRes& item) {
    return Run<CPatchDefDialog>(item);
}
