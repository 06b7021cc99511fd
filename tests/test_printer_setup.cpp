/*
 * Tests how the App singleton takes its page and printer set-up from a ScriptedPrinter. Each case
 * clears the held page set-up (PtrSp), sets Orientation, calls DefaultPrinter or PrinterSetUp, and
 * compares the page size, printable area and resolution with either the printer's metrics or a 72
 * dpi fallback. In landscape, heights and widths trade places. Further tests check that one page
 * set-up object serves several calls, that start-up sizes the virtual paper from the fallback, and
 * that the real Qt page set-up answers nothing on a machine without printers.
 */
#include <gtest/gtest.h>

#include <QPrinterInfo>

#include "app/app.h"
#include "platform/qt/qt_page_setup.h"
#include "support/scripted_printer.h"
#include "support/scripted_user_interaction.h"

namespace {

// A sheet of 210 x 297 mm at 600 dots per inch, measured upright.
const platform::PageMetrics kA4{-50, -60, 7016, 4960, 6900, 4840, 600, 600};

// The six App values the tests compare, in the same order as the expected initializers, so that
// one EXPECT_EQ checks them all.
struct Metrics {
    int pageHeight, pageWidth, printableHeight, printableWidth, horizontal, vertical;
    bool operator==(const Metrics&) const = default;
};

Metrics Of(const App& app) {
    return {app.PageHeight,
            app.PageWidth,
            app.PrintableHeightInPixels,
            app.PrintableWidthInPixels,
            app.HorizontalResolution,
            app.VerticalResolution};
}

// gtest finds PrintTo by argument-dependent lookup, so a failed comparison prints readable sizes
// instead of raw bytes.
void PrintTo(const Metrics& m, std::ostream* out) {
    *out << "page " << m.pageWidth << "x" << m.pageHeight << ", printable " << m.printableWidth << "x"
         << m.printableHeight << ", " << m.horizontal << "/" << m.vertical << " dpi";
}

TEST(DefaultPrinter, TakesTheSetUpOrFallsBackForTheOrientation) {
    struct Case {
        const char* what;
        bool printer;
        int orientation;
        Metrics expected;
        // Whether PrinterExist must end up true.
        bool exists;
    };
    const Case cases[] = {
        {"no printer, portrait", false, 1, {0, 0, 783, 559, 72, 72}, false},
        {"no printer, landscape", false, 2, {0, 0, 559, 783, 72, 72}, false},
        {"printer, portrait", true, 1, {7016, 4960, 6900, 4840, 600, 600}, true},
        {"printer, landscape: widths become heights", true, 2, {4960, 7016, 4840, 6900, 600, 600}, true},
    };
    for (const Case& c : cases) {
        ScriptedPrinter printer;
        if (c.printer) printer.metrics = kA4;
        App& app = App::Instance();
        // App is a singleton whose state carries from case to case, so each case starts without a
        // page set-up object.
        app.PtrSp.reset();
        // With the page zeroed, the expected {0, 0, ...} of the no-printer cases shows that the
        // fallback sets only the printable area and resolution, not the page size.
        app.PageHeight = app.PageWidth = 0;
        app.Orientation = c.orientation;
        app.DefaultPrinter();
        EXPECT_EQ(Of(app), c.expected) << c.what;
        EXPECT_EQ(app.PrinterExist, c.exists) << c.what;
        EXPECT_EQ(app.Orientation, c.orientation) << c.what;
        // Pixels per mm is the dpi over 25.4 mm per inch: 600 gives about 23.62, and 72 gives
        // about 2.835.
        EXPECT_DOUBLE_EQ(app.HPixelsPerMM, c.expected.horizontal / 25.4) << c.what;
        EXPECT_DOUBLE_EQ(app.VPixelsPerMM, c.expected.vertical / 25.4) << c.what;
        // The printer must record exactly one orientation, landscape only when Orientation is 2.
        EXPECT_EQ(printer.landscapeSet, std::vector<bool>{c.orientation == 2}) << c.what;
        // kA4's first two values, -50 and -60, come back as PageTop and PageLeft.
        if (c.printer) {
            EXPECT_EQ(app.PageTop, -50) << c.what;
            EXPECT_EQ(app.PageLeft, -60) << c.what;
        }
        // Leaves the singleton without a page set-up, so the next case and later tests start
        // afresh.
        app.PtrSp.reset();
    }
}

TEST(PrinterSetUp, ConfirmedTakesThePageAndTheOrientationChosen) {
    struct Case {
        const char* what;
        bool landscape;
        Metrics expected;
        int orientation;
    };
    const Case cases[] = {
        {"portrait", false, {7016, 4960, 6900, 4840, 600, 600}, 1},
        {"landscape", true, {4960, 7016, 4840, 6900, 600, 600}, 2},
    };
    for (const Case& c : cases) {
        ScriptedPrinter printer;
        printer.metrics = kA4;
        printer.confirmDialog = true;
        printer.landscapeChosen = c.landscape;
        App& app = App::Instance();
        app.PtrSp.reset();
        // Starting from the other orientation means the expected one can only come from the
        // dialog's choice.
        app.Orientation = c.landscape ? 1 : 2;
        app.PrinterSetUp();
        EXPECT_EQ(printer.dialogsShown, 1) << c.what;
        EXPECT_TRUE(app.PrinterExist) << c.what;
        EXPECT_EQ(app.Orientation, c.orientation) << c.what;
        EXPECT_EQ(Of(app), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(app.HPixelsPerMM, 600 / 25.4) << c.what;
        app.PtrSp.reset();
    }
}

TEST(PrinterSetUp, CancelledOrWithoutPrinterFallsBackToLandscapeAndKeepsThePage) {
    struct Case {
        const char* what;
        bool printer;
        bool confirm;
    };
    const Case cases[] = {
        {"cancelled", true, false},
        {"no printer answers", false, true},
    };
    for (const Case& c : cases) {
        ScriptedPrinter printer;
        if (c.printer) printer.metrics = kA4;
        printer.confirmDialog = c.confirm;
        App& app = App::Instance();
        app.PtrSp.reset();
        // A made-up 11 x 12 page and PrinterExist true show that the fallback clears PrinterExist,
        // switches to landscape (2) and leaves the page size untouched.
        app.Orientation = 1;
        app.PageHeight = 11;
        app.PageWidth = 12;
        app.PrinterExist = true;
        app.PrinterSetUp();
        EXPECT_FALSE(app.PrinterExist) << c.what;
        EXPECT_EQ(app.Orientation, 2) << c.what;
        EXPECT_EQ(Of(app), (Metrics{11, 12, 559, 783, 72, 72})) << c.what;
        EXPECT_DOUBLE_EQ(app.VPixelsPerMM, 72 / 25.4) << c.what;
        app.PtrSp.reset();
    }
}

TEST(PrinterSetUp, ThePageSetUpIsCreatedOnceAndKept) {
    ScriptedPrinter printer;
    printer.metrics = kA4;
    printer.confirmDialog = true;
    App& app = App::Instance();
    // All three calls share one page set-up object. The dialog count of 2 shows that
    // DefaultPrinter shows none while the other two show one each.
    app.DefaultPrinter();
    app.PrinterSetUp();
    app._FilePrtOptions_Action();
    EXPECT_EQ(printer.created, 1);
    EXPECT_EQ(printer.dialogsShown, 2);
}

TEST(StartUp, WithoutPrinterTheVirtualPaperComesFromTheFallbackPage) {
    ScriptedUserInteraction ui;
    ScriptedPrinter printer;
    App& app = App::Instance();
    app.Event_Open();
    EXPECT_FALSE(app.PrinterExist);
    EXPECT_EQ(app.PrintableWidthInPixels, 559);
    EXPECT_EQ(app.PrintableHeightInPixels, 783);
    // 783 / 72 inches = 276.225 mm, at 135 mm for 500 calibrated pixels.
    EXPECT_EQ(app.VirtualPaperHeightInit_InPixels, 1023);
    // The width follows the same way: 559 / 72 inches = 197.2 mm, and 197.2 * 500 / 135 rounds to
    // 730.
    EXPECT_EQ(app.VirtualPaperWidthInit_InPixels, 730);
}

TEST(QtPageSetup, WithoutPrinterAnswersNothingAndShowsNoDialog) {
    // The test needs the real Qt answer for a machine without printers, so it is skipped anywhere
    // else.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    platform::QtPageSetup setup;
    // The orientation is kept even though there is no printer to pass it to.
    setup.SetLandscape(true);
    EXPECT_TRUE(setup.Landscape());
    EXPECT_FALSE(setup.Metrics().has_value());
    EXPECT_FALSE(setup.ShowDialog());
}

}  // namespace
