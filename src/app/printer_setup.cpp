/*
 * Keeps the printer's page measurements in the application object. TakePrinterMetrics copies them
 * from the page setup PtrSp, swapping width and height unless Orientation is 1.
 * UseFallbackPrinterMetrics puts fixed values in their place. PrinterSetUp asks the user through
 * the page setup dialog, and DefaultPrinter applies the current orientation without asking. Both
 * create PtrSp on first use and end by deriving pixels per millimetre.
 */
#include "app/app.h"

namespace {
constexpr int kFallbackResolution = 72;
constexpr int kFallbackLongSide = 783;
constexpr int kFallbackShortSide = 559;
}  // namespace

bool App::TakePrinterMetrics() {
    if (!PtrSp) return false;
    const std::optional<platform::PageMetrics> metrics = PtrSp->Metrics();
    // On failure every page field keeps its earlier value.
    if (!metrics) return false;
    PageTop = metrics->pageTop;
    PageLeft = metrics->pageLeft;
    HorizontalResolution = metrics->horizontalResolution;
    VerticalResolution = metrics->verticalResolution;
    if (Orientation == 1) {
        PageHeight = metrics->pageHeight;
        PageWidth = metrics->pageWidth;
        PrintableHeightInPixels = metrics->printableHeight;
        PrintableWidthInPixels = metrics->printableWidth;
    } else {
        // Orientation 2 swaps the sides: a page 600 wide and 800 high gives PageWidth 800 and
        // PageHeight 600.
        PageHeight = metrics->pageWidth;
        PageWidth = metrics->pageHeight;
        PrintableHeightInPixels = metrics->printableWidth;
        PrintableWidthInPixels = metrics->printableHeight;
    }
    return true;
}

// Leaves the page size and page top and left as they were; only the resolution and the printable
// area change.
void App::UseFallbackPrinterMetrics() {
    HorizontalResolution = kFallbackResolution;
    VerticalResolution = kFallbackResolution;
    const bool landscape = Orientation == 2;
    PrintableWidthInPixels = landscape ? kFallbackLongSide : kFallbackShortSide;
    PrintableHeightInPixels = landscape ? kFallbackShortSide : kFallbackLongSide;
}

void App::PrinterSetUp() {
    PrinterExist = false;
    if (!PtrSp) PtrSp = platform::NewPageSetup();
    if (PtrSp && PtrSp->ShowDialog()) {
        Orientation = PtrSp->Landscape() ? 2 : 1;
        PrinterExist = TakePrinterMetrics();
    }
    if (!PrinterExist) {
        // Cancelled, or no printer answered.
        Orientation = 2;
        UseFallbackPrinterMetrics();
    }
    HPixelsPerMM = HorizontalResolution / 25.4;
    VPixelsPerMM = VerticalResolution / 25.4;
}

void App::DefaultPrinter() {
    PrinterExist = false;
    if (!PtrSp) PtrSp = platform::NewPageSetup();
    if (PtrSp) {
        PtrSp->SetLandscape(Orientation == 2);
        PrinterExist = TakePrinterMetrics();
    }
    if (!PrinterExist) UseFallbackPrinterMetrics();
    HPixelsPerMM = HorizontalResolution / 25.4;
    VPixelsPerMM = VerticalResolution / 25.4;
}
