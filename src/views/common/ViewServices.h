#pragma once

#include <QString>

class COrvelDoc;
class CUserPrompts;
class ValueDialogs;
class DefinitionDialogs;
class CFileDialogs;
struct ValueWrite;
struct DifferenceRow;
class CCommandTarget;

// What a view may ask of the program around it. The shell implements it; views reach it
// through ViewServices() and never include shell headers.
class CViewServices {
public:
    virtual ~CViewServices() = default;
    virtual CUserPrompts& Prompts() = 0;
    virtual ValueDialogs& ValueDialogsFor() = 0;
    virtual DefinitionDialogs& DefinitionDialogsFor() = 0;
    // The standard open and save file dialogs (views/common/FileDialogs.h).
    virtual CFileDialogs& FileDialogsFor() = 0;
    // Opens a new window of a view kind (its kind number, ViewKindId) on the document
    // and gives it its first update. False when the kind is unknown.
    virtual bool OpenView(COrvelDoc& doc, int nKindId) = 0;
    // Shows one row of the differences: the item's window (an open one when there is one,
    // else a new one) with its differing cells or points selected, or the hex view at an
    // unowned range.
    virtual void ShowDifference(COrvelDoc&, const DifferenceRow&) {}
    // Carries out a command of the view's own (a key the window received itself) the way
    // the program carries out every command: when the view handles it and it is enabled,
    // as one step of the history of the view's document (pDoc, none for a view of no
    // project). False when it was not carried out. Without a program around the view, the
    // view carries it out directly.
    virtual bool ExecuteViewCommand(CCommandTarget& view, COrvelDoc* pDoc, int nId);
    // The device path of emulator port nPort (0..3 = "COM1".."COM4").
    virtual QString PortPath(int nPort) = 0;
    // The status bar's cursor-information and rotation panes.
    virtual void SetCursorInfo(const QString& strText) = 0;
    virtual void SetRotationText(const QString& strText) = 0;
    // A passing note in the status bar's message pane ("Written to /tmp/cal.eec").
    virtual void ShowStatusMessage(const QString&) {}
    // Shows the busy cursor until the returned count of EndBusy calls matches.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

CViewServices& ViewServices();
void SetViewServices(CViewServices* pServices);
// Tells the tuner why a command wrote nothing, when a value could not be stored.
void ReportRefusal(const ValueWrite& written);
// A block too large for the room to the edge: the refusal's text and the question whether
// the part that fits should be pasted; true for Yes.
inline constexpr const char* kPasteCutQuestion = "\n\nPaste the part that fits?";
bool AskToPasteCut(const ValueWrite& written);

// Shows the busy cursor for one scope.
class CBusyCursor {
public:
    CBusyCursor() { ViewServices().BeginBusy(); }
    ~CBusyCursor() { ViewServices().EndBusy(); }
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
};
