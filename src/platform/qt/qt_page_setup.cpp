/*
 * Reaches the printer through one lazily made QPrinter: the system's default printer, or the first
 * listed when there is no default, at high resolution. The landscape flag lives here; it is pushed
 * to the printer when the printer is made or the flag changes, and a confirmed dialog reads it
 * back. Metrics measure the layout turned upright, so the values do not swap with orientation.
 */
#include "platform/qt/qt_page_setup.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

QtPageSetup::QtPageSetup() = default;
QtPageSetup::~QtPageSetup() = default;

QPrinter* QtPageSetup::Printer() const {
    // Checked on every call: with no printer listed, null is given even if a QPrinter was made
    // earlier.
    if (QPrinterInfo::availablePrinters().isEmpty()) return nullptr;
    if (!printer_) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        printer_ = std::make_unique<QPrinter>(
            info.isNull() ? QPrinterInfo::availablePrinters().constFirst() : info, QPrinter::HighResolution);
        printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    return printer_->isValid() ? printer_.get() : nullptr;
}

bool QtPageSetup::ShowDialog() {
    QPrinter* printer = Printer();
    if (printer == nullptr) return false;
    QPageSetupDialog dialog(printer, QApplication::activeWindow());
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed) landscape_ = printer->pageLayout().orientation() == QPageLayout::Landscape;
    return confirmed;
}

bool QtPageSetup::Landscape() const { return landscape_; }

void QtPageSetup::SetLandscape(bool landscape) {
    landscape_ = landscape;
    if (printer_) printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

std::optional<PageMetrics> QtPageSetup::Metrics() const {
    QPrinter* printer = Printer();
    if (printer == nullptr) return std::nullopt;
    const int resolution = printer->resolution();
    if (resolution <= 0) return std::nullopt;
    QPageLayout upright = printer->pageLayout();
    upright.setOrientation(QPageLayout::Portrait);
    const QRect sheet = upright.fullRectPixels(resolution);
    const QRect printable = upright.paintRectPixels(resolution);
    if (printable.isEmpty()) return std::nullopt;

    PageMetrics metrics;
    // Both offsets come out zero or negative: a sheet at 0,0 whose printable area starts at 50,60
    // gives pageTop -60 and pageLeft -50.
    metrics.pageTop = sheet.top() - printable.top();
    metrics.pageLeft = sheet.left() - printable.left();
    metrics.pageHeight = sheet.height();
    metrics.pageWidth = sheet.width();
    metrics.printableHeight = printable.height();
    metrics.printableWidth = printable.width();
    // The resolutions reported come from the logical DPI, not from the resolution the rectangles
    // were measured in.
    metrics.horizontalResolution = printer->logicalDpiX();
    metrics.verticalResolution = printer->logicalDpiY();
    return metrics;
}

}  // namespace platform
