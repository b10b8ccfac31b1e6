#pragma once

class COrvelDoc;

// The view kinds a document can ask for.
enum class ViewKind { Overview, Param, Map, Func, Checksum, Hex };

// How the document asks the windowing layer for a new view. The desktop shell implements
// it (a child window of that kind on the document); without one, Open...View only records
// the item. The new view reads COrvelDoc::m_pViewParam / m_pViewMap / m_pViewFunc when it
// starts, and a hex view takes the pending hex-view request.
class CViewOpener {
public:
    virtual ~CViewOpener() = default;
    virtual void OpenView(COrvelDoc& doc, ViewKind kind) = 0;
};
