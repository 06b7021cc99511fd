// Typesets the user manuals into the folder given as second argument, one PDF file per interface
// language, from the Markdown sources in the folder given as first argument ("en.md", "fr.md",
// "de.md"). The pictures in them are taken from the program's own windows, in the manual's language,
// so they always show the program as it is built.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cstdio>

#include "logic/l10n/brisvane_ii_module.h"
#include "logic/l10n/tamsel_basic.h"
#include "ui/dialogs/root_url_dialog.h"
#include "ui/info_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/version_numbers_dialog.h"

#include "sample_application.h"

namespace {

constexpr int kDotsPerInch = 300;
// Margins and picture sizes in a document are counted in pixels of a 96 dpi screen, whatever the device.
constexpr qreal kPoint = 96 / 72.0;

struct Manual {
    int language;
    const char* source;
    const char* title;
    QStringList rootNickNames;
};

const char* const kMirrorRoot = "mirror.example.net/apps/";

void UseLanguage(int language) {
    TamselBasic::Langage = language;
    TamselBasic::SetLangage();
}

// The picture of a window as the user sees it: its content under a plain title bar, without the buttons of
// any one system's windows.
QImage Framed(const QWidget& window) {
    const QPixmap content = const_cast<QWidget&>(window).grab();
    const qreal ratio = content.devicePixelRatio();
    const int titleHeight = 24;
    QFont font;
    font.setPixelSize(13);
    // A dialog narrower than its title is shown a little wider, so that the title can be read.
    const int contentWidth = content.width() / ratio;
    const int width =
        std::max(contentWidth, QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 150);
    const QSize size(width + 2, content.height() / ratio + titleHeight + 1);
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(150, 150, 150));

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bar(0, 0, 0, titleHeight);
    bar.setColorAt(0, QColor(236, 236, 236));
    bar.setColorAt(1, QColor(212, 212, 212));
    p.fillRect(QRectF(1, 1, size.width() - 2, titleHeight - 1), bar);
    p.setFont(font);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(10, 0, size.width() - 20, titleHeight), Qt::AlignCenter, window.windowTitle());
    p.fillRect(QRectF(1, titleHeight, width, size.height() - titleHeight - 1),
               window.palette().color(QPalette::Window));
    p.drawPixmap(QPointF(1 + (width - contentWidth) / 2, titleHeight), content);
    return image;
}

// Puts the program's windows in the state of a patched application under review, in the language in
// force, and takes their pictures.
QMap<QString, QImage> TakePictures(const Manual& manual) {
    UseLanguage(manual.language);
    TamselBasic::ServerNickName = manual.rootNickNames.value(0);

    MW& mw = MW::Instance();
    sample::ShowInfoPlistUnderReview(mw);
    mw.resize(mw.width() + 635 - mw.ContentSize().width(), mw.height() + 420 - mw.ContentSize().height());
    mw.DoResize();

    // The report as it stands when the version numbers have been asked.
    using Brisvane_II_Module::StrDone;
    using Brisvane_II_Module::StrHint;
    mw.AllHints.clear();
    const std::pair<QString, bool> report[] = {
        {StrHint.value(0), false},
        {StrHint.value(2), false},
        {StrDone, false},
        {StrHint.value(3), false},
        {StrDone, false},
        {StrHint.value(4), false},
        {StrDone, false},
        {StrHint.value(5), false},
        {StrHint.value(6), false},
        {StrDone, false},
        {Brisvane_II_Module::StrNowDiffVer, true},
        {Brisvane_II_Module::StrCheckVersion, true},
        {StrHint.value(7), true},
    };
    for (const auto& [text, highlight] : report) mw.AddText(text, highlight);
    WInfos& infos = WInfos::Instance();
    infos.resize(330, 520);
    infos.show();

    WAskVersions& versions = WAskVersions::Instance();
    versions.show();
    versions.Event_Activate();

    DlgRootUrlChange& roots = DlgRootUrlChange::Instance();
    roots.RootAdr = {sample::kRoot, kMirrorRoot};
    roots.NickName = manual.rootNickNames;
    roots.SelectedRoot = 0;
    roots.show();
    roots.Event_Activate();

    QApplication::processEvents();
    QMap<QString, QImage> pictures{{"main_window.png", Framed(mw)},
                                   {"information_window.png", Framed(infos)},
                                   {"version_numbers.png", Framed(versions)},
                                   {"root_urls.png", Framed(roots)}};
    for (QWidget* window : std::initializer_list<QWidget*>{&mw, &infos, &versions, &roots}) window->hide();
    return pictures;
}

// Dark blue headings, code in a fixed-pitch font, pictures centred and scaled to the page.
void Dress(QTextDocument& document, const QMap<QString, QImage>& pictures, qreal pageWidth) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(3 * kPoint);
            format.setCellSpacing(0);
            format.setBorder(0.75 * kPoint);
            format.setBorderBrush(QColor(170, 170, 170));
            format.setTopMargin(6 * kPoint);
            format.setBottomMargin(6 * kPoint);
            table->setFormat(format);
        }
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        const int level = block.blockFormat().headingLevel();
        if (level > 0) {
            QTextBlockFormat format;
            format.setTopMargin(level == 1 ? 0 : 14 * kPoint);
            format.setBottomMargin(6 * kPoint);
            cursor.mergeBlockFormat(format);
            cursor.select(QTextCursor::BlockUnderCursor);
            QTextCharFormat text;
            text.setForeground(QColor(20, 50, 110));
            cursor.mergeCharFormat(text);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCursor fragmentCursor(&document);
            fragmentCursor.setPosition(fragment.position());
            fragmentCursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            if (fragment.charFormat().fontFixedPitch()) {
                QTextCharFormat code;
                code.setFontFamilies({QStringLiteral("DejaVu Sans Mono")});
                code.setForeground(QColor(120, 40, 20));
                fragmentCursor.mergeCharFormat(code);
                continue;
            }
            if (!fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QImage picture = pictures.value(image.name());
            if (picture.isNull()) continue;
            // The windows are shown as on a 110 dpi screen, never wider than the page.
            const qreal logicalWidth = picture.width() / picture.devicePixelRatio();
            const qreal width = std::min(logicalWidth * 96 / 110.0, pageWidth * 96 / kDotsPerInch);
            image.setWidth(width);
            image.setHeight(width * picture.height() / picture.width());
            fragmentCursor.setCharFormat(image);
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            centred.setTopMargin(8 * kPoint);
            centred.setBottomMargin(4 * kPoint);
            cursor.mergeBlockFormat(centred);
        }
    }
}

// The pages of the first block that the layout lets run over a page end.
struct Straddling {
    QTextBlock block;
    bool found = false;
};

Straddling FirstBlockOverAPageEnd(QTextDocument& document, qreal pageHeight) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->documentSize();  // the whole document laid out: the layout works lazily
    // The paragraphs of the running text; the layout moves a table's rows to the next page whole.
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame() != nullptr) continue;
        const QTextBlock block = it.currentBlock();
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        if (lines == nullptr || lines->lineCount() < 2) continue;
        const qreal origin = box.top() - lines->boundingRect().top();
        const QTextLine first = lines->lineAt(0);
        const QTextLine last = lines->lineAt(lines->lineCount() - 1);
        const int firstPage = static_cast<int>((origin + first.y()) / pageHeight);
        const int lastPage = static_cast<int>((origin + last.y() + last.height() - 0.5) / pageHeight);
        if (firstPage != lastPage) return {block, true};
    }
    return {};
}

// A paragraph that runs over a page end is drawn twice, once clipped by each page: its lines would stand
// twice in the PDF's text, which search and screen readers read. Such a paragraph starts a new page.
void KeepParagraphsOnOnePage(QTextDocument& document, qreal pageHeight) {
    for (Straddling straddling = FirstBlockOverAPageEnd(document, pageHeight); straddling.found;
         straddling = FirstBlockOverAPageEnd(document, pageHeight)) {
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(straddling.block).mergeBlockFormat(format);
    }
}

QString Typeset(const Manual& manual, const QString& markdown, const QMap<QString, QImage>& pictures,
                const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setResolution(kDotsPerInch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(22, 20, 22, 16), QPageLayout::Millimeter);
        writer.setTitle(QString::fromUtf8(manual.title));
        writer.setCreator(QStringLiteral("Feedsmith_II"));

        const qreal width = writer.width();
        const qreal footer = 14 * kDotsPerInch / 72.0;
        const qreal pageHeight = writer.height() - footer;

        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        QFont font(QStringLiteral("DejaVu Sans"), 10);
        // Without ligatures the text found and copied from the PDF reads as written ("fi", not one glyph).
        font.setStyleStrategy(QFont::PreferNoShaping);
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        document.setMarkdown(markdown);
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            document.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
        }
        Dress(document, pictures, width);
        document.setPageSize(QSizeF(width, pageHeight));
        KeepParagraphsOnOnePage(document, pageHeight);

        QPainter painter;
        if (!painter.begin(&writer)) return QStringLiteral("cannot draw into the PDF file");
        QFont footerFont(QStringLiteral("DejaVu Sans"), 8);
        const int pages = document.pageCount();
        for (int page = 0; page < pages; ++page) {
            if (page > 0) writer.newPage();
            const QRectF area(0, page * pageHeight, width, pageHeight);
            painter.save();
            painter.translate(0, -area.top());
            QAbstractTextDocumentLayout::PaintContext context;
            // A line moved to the next page starts right at this page's end: keep its first row off.
            context.clip = area.adjusted(0, 0, 0, -1);
            painter.setClipRect(context.clip);
            document.documentLayout()->draw(&painter, context);
            painter.restore();

            painter.setPen(QPen(QColor(150, 150, 150), 2));
            painter.drawLine(QPointF(0, pageHeight + footer * 0.3),
                             QPointF(width, pageHeight + footer * 0.3));
            painter.setFont(footerFont);
            painter.setPen(QColor(90, 90, 90));
            const QRectF line(0, pageHeight + footer * 0.35, width, footer * 0.65);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(manual.title));
            painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
        }
        painter.end();
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace

int main(int argc, char* argv[]) {
    // Pictures at twice the screen's resolution stay sharp on paper.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manuals <manual sources folder> <output folder>\n");
        return 2;
    }
    const QString sources = QString::fromLocal8Bit(argv[1]) + '/';
    const QString output = QString::fromLocal8Bit(argv[2]) + '/';
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "make_manuals: cannot make the folder %s\n", argv[2]);
        return 1;
    }

    const Manual manuals[] = {
        {0, "en.md", "Feedsmith_II User Manual", {"Main server", "Mirror"}},
        {1, "fr.md", "Feedsmith_II — Manuel d'utilisation", {"Serveur principal", "Miroir"}},
        {2, "de.md", "Feedsmith_II — Benutzerhandbuch", {"Hauptserver", "Spiegelserver"}},
    };
    for (const Manual& manual : manuals) {
        QFile source(sources + manual.source);
        if (!source.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make_manuals: cannot read %s\n", qPrintable(source.fileName()));
            return 1;
        }
        const QString markdown = QString::fromUtf8(source.readAll());
        const QMap<QString, QImage> pictures = TakePictures(manual);
        const QString path = output + TamselBasic::HelpFileName;
        const QString error = Typeset(manual, markdown, pictures, path);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "make_manuals: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
