// The print module: the program's printer and the print, preview and page setup dialogs of
// Qt's print support. It calls the views only through CViewBase's virtual functions, so it
// holds no copy of the program's code or state.
#include "shell/PrintService.h"
#include "views/common/ViewBase.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kPdfResolution = 1200; // dots per inch, as the high-resolution printer

// Every page of the view onto the device (printer, preview or PDF); the number of pages,
// 0 when the device could not start.
int PrintPages(CViewBase& view, QPagedPaintDevice& device) {
    QPainter painter(&device);
    if (!painter.isActive()) return 0;
    const QRect rcPage(QPoint(0, 0),
                       device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    const int nPages = std::max(1, view.PrintPageCount(painter, rcPage));
    for (int i = 0; i < nPages; ++i) {
        if (i > 0) device.newPage();
        view.PrintPage(painter, rcPage, i);
    }
    return painter.end() ? nPages : 0;
}

class CQtPrintService final : public CPrintService {
public:
    void PageSetup(QWidget* pParent) override {
        QPageSetupDialog dialog(&m_printer, pParent);
        dialog.exec();
    }

    QPageLayout PageLayout() const override { return m_printer.pageLayout(); }

    int Print(CViewBase& view, QWidget* pParent) override {
        const QPointer<QWidget> pGuard(&view); // a modal dialog still runs events
        QPrintDialog dialog(&m_printer, pParent);
        if (dialog.exec() != QDialog::Accepted || !pGuard) return 0;
        return PrintPages(view, m_printer);
    }

    void Preview(CViewBase& view, QWidget* pParent) override {
        const QPointer<QWidget> pGuard(&view);
        QPrintPreviewDialog dialog(&m_printer, pParent);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&view, pGuard](QPrinter* pPrinter) {
                             if (pGuard) PrintPages(view, *pPrinter);
                         });
        dialog.exec();
    }

    int PrintToPdf(CViewBase& view, const QString& strPath, const QPageLayout& layout) override {
        QSaveFile file(strPath);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        int nPages = 0;
        {
            QPdfWriter writer(&file);
            writer.setResolution(kPdfResolution);
            writer.setPageLayout(layout);
            nPages = PrintPages(view, writer);
        }
        return nPages > 0 && file.commit() ? nPages : 0;
    }

private:
    // One printer for the run, so the page setup and the printer chosen stay for later prints.
    QPrinter m_printer{QPrinter::HighResolution};
};

} // namespace

extern "C" __attribute__((visibility("default"))) CPrintService*
TarveloPrintService(int nInterfaceVersion) {
    return nInterfaceVersion == kPrintServiceVersion ? new CQtPrintService : nullptr;
}
