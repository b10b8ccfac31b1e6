#pragma once

#include <QString>

#include <vector>

struct CViewKind;

// One line of Help > "Keyboard Shortcuts": the keys that give a command and its name.
struct CShortcutLine {
    QString strKeys;    // "F3, Shift+F3" style, in the platform's text
    QString strCommand; // the menu entry's text without its mnemonic and key
    int nId = 0;
};

// Every key of the view kind's key table (when there is a kind), then every key that
// applies in every window, grouped by command, in table order. They come from the same
// tables the windows take their keys from, so the list cannot drift from them.
std::vector<CShortcutLine> KeyboardShortcuts(const CViewKind* pKind);
// A command's name from its menu text: without the key after the tab, a closing "...", and
// the mnemonic marks ("&Undo\tCtrl+Z" is "Undo", "&&" an ampersand).
QString CommandNameOf(const QString& strMenuText);
// The name of a command: the text of its menu entry in the kind's menus, in the main
// window's or the overview's menus; "Command N" for a command that is in no menu.
QString CommandTitle(const CViewKind* pKind, int nId);
