/*
 * Builds the menus and the key table as plain data, with no Qt menu objects. Each piece is a
 * function that returns a fresh value, so a caller can extend or reorder its copy without changing
 * another window's menu. Entries carry a command number, and the key table uses the same numbers,
 * which is how a menu entry and a key lead to one command. The key named after a tab in an entry's
 * text binds nothing by itself: MainKeys holds the program-wide bindings, so the two must be
 * changed together.
 */
#include "views/common/MenuTable.h"

#include "views/common/CommandIds.h"

namespace MenuParts {

namespace {
// Gives a leaf entry: its children stay empty, which is what keeps IsPopup false.
CMenuItem Item(const char* pszText, int nId) {
    return {QString::fromUtf8(pszText), nId, {}};
}
CMenuItem Sep() {
    return CMenuItem::Separator();
}
// Both File pop-ups and the main menu take the marker from here, so its number is set in one
// place.
CMenuItem RecentList() {
    return Item("Recent Project", Cmd::kFileMruFirst);
}
} // namespace

// Export and Import are pop-ups inside this one; Popup gives them the number 0, so only the
// entries within them carry a command.
CMenuItem ProjectFilePopup() {
    return CMenuItem::Popup(
        "&File",
        {Item("&New Project\tCtrl+N", Cmd::kFileNew),
         Item("&Open Project...\tCtrl+O", Cmd::kFileOpen),
         Item("&Close Project", Cmd::kFileClose),
         Item("&Save\tCtrl+S", Cmd::kFileSave),
         Item("Save &All", Cmd::kFileSaveAll),
         Item("Save Project &As...", Cmd::kFileSaveAs),
         Sep(),
         Item("Load Memory...", Cmd::kLoadMemory),
         Item("Save Memory...", Cmd::kSaveMemory),
         Item("Save Memory As...", Cmd::kSaveMemoryAs),
         Sep(),
         Item("Load ResDef...", Cmd::kLoadResDef),
         Item("Save ResDef...", Cmd::kSaveResDef),
         Item("Save ResDef As...", Cmd::kSaveResDefAs),
         Sep(),
         CMenuItem::Popup("&Export",
                          {Item("CSV ", Cmd::kExportCsv), Item("Assembly", Cmd::kExportAsm),
                           Item("C", Cmd::kExportC), Item("XDF Definition...", Cmd::kExportXdf)}),
         CMenuItem::Popup("&Import", {Item("GUI Kestrom *.dat", Cmd::kImportTuner),
                                      Item("XDF Definition...", Cmd::kImportXdf)}),
         Sep(),
         Item("&Print...\tCtrl+P", Cmd::kFilePrint),
         Item("Print Pre&view", Cmd::kFilePrintPreview),
         Item("P&rint Setup...", Cmd::kFilePrintSetup),
         Item("Save Pict&ure...", Cmd::kSavePicture),
         Sep(),
         RecentList(),
         Sep(),
         Item("E&xit", Cmd::kAppExit)});
}

// Repeats entries of ProjectFilePopup rather than sharing them, so a changed text or command
// number in one has to be carried to the other by hand.
CMenuItem ShortFilePopup() {
    return CMenuItem::Popup(
        "&File",
        {Item("&New Project\tCtrl+N", Cmd::kFileNew),
         Item("&Open Project...\tCtrl+O", Cmd::kFileOpen), Item("&Close Project", Cmd::kFileClose),
         Item("&Save\tCtrl+S", Cmd::kFileSave), Item("Save &All", Cmd::kFileSaveAll),
         Item("Save Project &As...", Cmd::kFileSaveAs), Sep(),
         Item("&Print...\tCtrl+P", Cmd::kFilePrint), Item("Print Pre&view", Cmd::kFilePrintPreview),
         Item("P&rint Setup...", Cmd::kFilePrintSetup), Item("Save Pict&ure...", Cmd::kSavePicture),
         Sep(), RecentList(), Sep(), Item("E&xit", Cmd::kAppExit)});
}

CMenuItem ViewPopup() {
    return CMenuItem::Popup("&View", {Item("&Toolbar", Cmd::kViewToolbar),
                                      Item("&Status Bar", Cmd::kViewStatusBar),
                                      Item("File O&ffsets", Cmd::kViewFileOffsets), Sep(),
                                      Item("&Options...", Cmd::kOptions)});
}

CMenuItem WindowPopup() {
    return CMenuItem::Popup(
        "&Window",
        {Item("&New Window", Cmd::kWindowNew), Sep(), Item("New Overview", Cmd::kNewOverview),
         Item("New Param", Cmd::kNewParam), Item("New Map", Cmd::kNewMap),
         Item("New Func", Cmd::kNewFunc), Item("New Hex", Cmd::kNewHex),
         Item("New Checksum", Cmd::kNewChecksum), Item("New Emulator", Cmd::kNewEmulator),
         Item("New DataAqu", Cmd::kNewDataAqu), Item("New Kaleidoscope", Cmd::kNewKali), Sep(),
         Item("&Cascade", Cmd::kWindowCascade), Item("&Tile", Cmd::kWindowTile),
         Item("&Arrange Icons", Cmd::kWindowArrange)});
}

CMenuItem HelpPopup() {
    return CMenuItem::Popup("&Help", {Item("&User's Guide\tF1", Cmd::kHelp),
                                      Item("&Keyboard Shortcuts", Cmd::kKeyboardShortcuts), Sep(),
                                      Item("&About Tarvelo...", Cmd::kAppAbout)});
}

// The four levels use consecutive numbers from Cmd::kLevelBasic: Advanced is kLevelBasic + 1 and
// Genius kLevelBasic + 3. The three numbers after kLevelBasic must therefore stay free of other
// commands, and the order of the entries must follow the levels.
CMenuItem LevelPopup() {
    return CMenuItem::Popup(
        "&Level", {Item("&Basic", Cmd::kLevelBasic), Item("&Advanced", Cmd::kLevelBasic + 1),
                   Item("&Expert", Cmd::kLevelBasic + 2), Item("&Genius", Cmd::kLevelBasic + 3)});
}

CMenuItem EmulatorPopup() {
    return CMenuItem::Popup("E&mulator", {Item("&Kestrom", Cmd::kKestrom)});
}

std::vector<CMenuItem> UndoRedoItems() {
    return {Item("&Undo\tCtrl+Z", Cmd::kEditUndo), Item("&Redo\tCtrl+Y", Cmd::kEditRedo), Sep()};
}

// Takes the entries by value, so moving them out below touches only this function's copy. With two
// entries passed, the pop-up has five: Undo, Redo, the separator, then the two.
CMenuItem EditPopup(std::vector<CMenuItem> items) {
    std::vector<CMenuItem> all = UndoRedoItems();
    all.insert(all.end(), std::make_move_iterator(items.begin()),
               std::make_move_iterator(items.end()));
    return CMenuItem::Popup("&Edit", std::move(all));
}

// Leaves out the Close, Save and Print entries, though MainKeys, which holds in every window,
// still lists Ctrl+S and Ctrl+P.
CMenuTable MainMenu() {
    return {CMenuItem::Popup("&File", {Item("&New Project\tCtrl+N", Cmd::kFileNew),
                                       Item("&Open Project...\tCtrl+O", Cmd::kFileOpen), Sep(),
                                       Item("P&rint Setup...", Cmd::kFilePrintSetup), Sep(),
                                       RecentList(), Sep(), Item("E&xit", Cmd::kAppExit)}),
            ViewPopup(), HelpPopup()};
}

// A command may have two keys: Copy has Ctrl+C and Ctrl+Insert, Redo has Ctrl+Y and Ctrl+Shift+Z.
// The reverse does not hold: a key sequence stands in one row only, so it names one command; keep
// that when adding rows.
CKeyTable MainKeys() {
    return {{QKeySequence(Qt::CTRL | Qt::Key_N), Cmd::kFileNew},
            {QKeySequence(Qt::CTRL | Qt::Key_O), Cmd::kFileOpen},
            {QKeySequence(Qt::CTRL | Qt::Key_S), Cmd::kFileSave},
            {QKeySequence(Qt::CTRL | Qt::Key_P), Cmd::kFilePrint},
            {QKeySequence(Qt::CTRL | Qt::Key_C), Cmd::kEditCopy},
            {QKeySequence(Qt::CTRL | Qt::Key_Insert), Cmd::kEditCopy},
            {QKeySequence(Qt::CTRL | Qt::Key_V), Cmd::kEditPaste},
            {QKeySequence(Qt::SHIFT | Qt::Key_Insert), Cmd::kEditPaste},
            {QKeySequence(Qt::CTRL | Qt::Key_X), Cmd::kEditCut},
            {QKeySequence(Qt::SHIFT | Qt::Key_Delete), Cmd::kEditCut},
            {QKeySequence(Qt::CTRL | Qt::Key_Z), Cmd::kEditUndo},
            {QKeySequence(Qt::ALT | Qt::Key_Backspace), Cmd::kEditUndo},
            {QKeySequence(Qt::CTRL | Qt::Key_Y), Cmd::kEditRedo},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Cmd::kEditRedo},
            {QKeySequence(Qt::Key_F1), Cmd::kHelp},
            {QKeySequence(Qt::SHIFT | Qt::Key_F1), Cmd::kContextHelp},
            {QKeySequence(Qt::ALT | Qt::Key_F12), Cmd::kNextBackground},
            {QKeySequence(Qt::CTRL | Qt::Key_D), Cmd::kNewDifferences},
            {QKeySequence(Qt::Key_F3), Cmd::kNextDifference},
            {QKeySequence(Qt::SHIFT | Qt::Key_F3), Cmd::kPrevDifference},
            {QKeySequence(Qt::CTRL | Qt::Key_F), Cmd::kFindItems}};
}

CMenuItem FindItemsItem() {
    return Item("&Find...\tCtrl+F", Cmd::kFindItems);
}

} // namespace MenuParts
