#pragma once

#include "base/ViewOpener.h"

class CWindowHost;
class COrvelDoc;
struct DifferenceRow;

// How documents and views open windows: a new child window of a view kind on the project
// that holds the document, with its first update. The application installs one on every
// document it makes and serves the views' OpenView through it.
class CViewWindowOpener : public CViewOpener {
public:
    explicit CViewWindowOpener(CWindowHost& app) : m_app(app) {}
    // CViewOpener: the document asks for a kind of view.
    void OpenView(COrvelDoc& doc, ViewKind kind) override;
    // A kind by its number (ViewKindId); false when the kind is unknown or the
    // document belongs to no open project.
    bool OpenKind(COrvelDoc& doc, int nKindId);
    // The number of the kind a document asks for.
    static int KindIdOf(ViewKind kind);
    // The views' ShowDifference (views/common/ViewServices.h).
    void ShowDifference(COrvelDoc& doc, const DifferenceRow& row);

private:
    CWindowHost& m_app;
};
