#pragma once

// What printing offers the program. It lives in a module of its own (printing/), loaded by
// LoadPrintService (PrintModule.h) when a print command is first given, so that the program
// starts without the print support library. This header names no print support type: the
// shell includes it without that library.

class CViewBase;
class QPageLayout;
class QString;
class QWidget;

class CPrintService {
public:
    virtual ~CPrintService() = default;
    // File › Print Setup: the page setup of the program's one printer, kept for later prints.
    virtual void PageSetup(QWidget* pParent) = 0;
    // The page the printer prints on, as Page Setup last left it.
    virtual QPageLayout PageLayout() const = 0;
    // File › Print: the print dialog, then every page of the view. The pages printed, 0 when
    // cancelled (or the view went while the dialog was open).
    virtual int Print(CViewBase& view, QWidget* pParent) = 0;
    // File › Print Preview: the view's pages as the printer would print them.
    virtual void Preview(CViewBase& view, QWidget* pParent) = 0;
    // Every page of the view into a PDF file on the page given, without a dialog; written
    // beside the file and renamed into place. The pages written, 0 when the file could not be.
    virtual int PrintToPdf(CViewBase& view, const QString& strPath, const QPageLayout& layout) = 0;
};

// The module's one exported function: a new service, owned by the caller, or nullptr when the
// module was built for another version of this interface.
inline constexpr const char* kPrintServiceEntry = "TarveloPrintService";
inline constexpr int kPrintServiceVersion = 1;
using PrintServiceEntry = CPrintService* (*)(int nInterfaceVersion);
