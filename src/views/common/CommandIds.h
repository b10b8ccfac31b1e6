#pragma once

// Command numbers of the menus, tool bar and key tables. They are the program's own
// numbers: views and the document's command handler use them to tell commands apart.
namespace Cmd {
// Framework commands.
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFileSaveAll = 32990; // "Save &All": every open project
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
constexpr int kFileMruFirst = 57616; // recent projects 57616..57623
constexpr int kFileMruCount = 8;
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditUndo = 57643;
constexpr int kEditRedo = 57644;
// "Paste &Text\tCtrl+Shift+V": numbers from the system clipboard's text.
constexpr int kEditPasteText = 32940;
constexpr int kWindowNew = 57648;
constexpr int kWindowArrange = 57649;
constexpr int kWindowCascade = 57650;
constexpr int kWindowTile = 57651;
constexpr int kAppAbout = 57664;
constexpr int kAppExit = 57665;
constexpr int kContextHelp = 57669;
constexpr int kHelp = 57670;              // "&User's Guide\tF1"
constexpr int kKeyboardShortcuts = 32980; // "&Keyboard Shortcuts": every key of the window
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kViewFileOffsets = 59394; // addresses as file offsets instead of the unit's

// Application commands.
constexpr int kOptions = 32905;
constexpr int kSavePicture = 32950; // "Save Picture...": the active view as a PNG or PDF
constexpr int kNextBackground = 32873;

// Document commands.
constexpr int kSaveResDef = 32788;
constexpr int kLoadResDef = 32789;
constexpr int kLoadMemory = 32790;
constexpr int kSaveMemory = 32791;
constexpr int kSaveMemoryAs = 32915;
constexpr int kSaveResDefAs = 32916;
constexpr int kExportAsm = 32803;
constexpr int kExportC = 32804;
constexpr int kExportCsv = 32805;
constexpr int kExportXdf = 32931; // File > Export > "XDF Definition..."
constexpr int kImportTuner = 32923;
constexpr int kImportXdf = 32924;
constexpr int kUpdateChecksums = 32810;
constexpr int kCorrectChecksums = 32960; // "&Correct Checksums"
constexpr int kWriteEec = 32906;
constexpr int kReadEec = 32910;
constexpr int kSortByName = 32917;
constexpr int kSortByAddress = 32868;
constexpr int kDeleteDuplicates = 32869;
constexpr int kNormalizeAll = 32864;
constexpr int kAutoScaleAll = 32918;
constexpr int kLevelBasic = 32886; // ..32889 Genius

// Window commands that open a view kind on the active project.
constexpr int kNewOverview = 32830;
constexpr int kNewParam = 32782;
constexpr int kNewMap = 32783;
constexpr int kNewFunc = 32784;
constexpr int kNewHex = 32785;
constexpr int kNewChecksum = 32807;
constexpr int kNewEmulator = 32808;
constexpr int kNewDataAqu = 32809;
constexpr int kNewKali = 32852;
constexpr int kKestrom = 32876;
constexpr int kNewDifferences = 32970; // "&Differences\tCtrl+D"

// Differences of memory 1 from a reference slot, from any view.
constexpr int kNextDifference = 32971;    // "Ne&xt Difference\tF3"
constexpr int kPrevDifference = 32972;    // "Pre&vious Difference\tShift+F3"
constexpr int kCopyFromReference = 32973; // "Copy From &Reference": the selected rows

// Finding an item by a part of its texts, from the overview and the list views; F3 and
// Shift+F3 (kNextDifference, kPrevDifference) go through its matches while no Differences
// window of the project is open.
constexpr int kFindItems = 33210;   // "&Find...\tCtrl+F"
constexpr int kGoToAddress = 32945; // "&Go to Address...\tCtrl+G" (hex view, overview)

// Item commands shared by the overview and the item views.
constexpr int kData = 32890;       // "&Data...\tEnter"
constexpr int kDefinition = 32781; // "De&finition...\tAlt+Enter"
constexpr int kDelete = 32900;     // "&Delete\tDel"

// One number applied to every selected value of the map grid and the function view.
constexpr int kSetValue = 33202;      // "Set &Value...\tCtrl+E"
constexpr int kAddValue = 33203;      // "A&dd...\tCtrl+K"
constexpr int kMultiplyValue = 33204; // "Multiply by &%...\tCtrl+U"
// The graphs' value axes fitted to the values in memory, the definition unchanged.
constexpr int kFitToData = 33205; // "Fit to Da&ta\tF"
} // namespace Cmd

// The view kinds' numbers: each names a menu and, where one exists, a key table.
namespace ViewKindId {
constexpr int kMain = 128; // the main window's menu and key table (no project open)
constexpr int kOverview = 129;
constexpr int kHex = 130;
constexpr int kMap = 131;
constexpr int kParam = 132;
constexpr int kFunc = 133;
constexpr int kChecksum = 134;
constexpr int kEmulator = 135;
constexpr int kDataAqu = 136;
constexpr int kKali = 141;
constexpr int kKestrom = 142;
constexpr int kDifferences = 143;
} // namespace ViewKindId
