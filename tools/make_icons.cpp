// Draws the program's desktop icon into a hicolor icon theme folder: a PNG at each of the usual sizes
// and the same drawing as SVG, so that menus and launchers get a sharp icon at any size.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// The drawing, in a 128 x 128 square: a rounded orange tile with the feed sign in white.
constexpr double kTile[] = {8, 8, 112, 112, 22};
constexpr double kDot[] = {36, 94, 10};                      // centre x, y and radius
constexpr double kArcs[][3] = {{36, 94, 38}, {36, 94, 66}};  // centre x, y and radius; quarter arcs
constexpr double kStroke = 12;

QImage Draw(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 120, 30));
    p.drawRoundedRect(QRectF(kTile[0], kTile[1], kTile[2], kTile[3]), kTile[4], kTile[4]);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(kDot[0], kDot[1]), kDot[2], kDot[2]);
    p.setPen(QPen(Qt::white, kStroke, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const auto& arc : kArcs) {
        p.drawArc(QRectF(arc[0] - arc[2], arc[1] - arc[2], 2 * arc[2], 2 * arc[2]), 0, 90 * 16);
    }
    return image;
}

QByteArray Svg() {
    QByteArray svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n";
    svg +=
        QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"#eb781e\"/>\n")
            .arg(kTile[0])
            .arg(kTile[1])
            .arg(kTile[2])
            .arg(kTile[3])
            .arg(kTile[4])
            .toUtf8();
    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"#ffffff\"/>\n")
               .arg(kDot[0])
               .arg(kDot[1])
               .arg(kDot[2])
               .toUtf8();
    for (const auto& arc : kArcs) {
        // From the top of the circle to its right, as the quarter arcs of the PNG run.
        svg += QStringLiteral(
                   "  <path d=\"M %1 %2 A %3 %3 0 0 1 %4 %5\" fill=\"none\" stroke=\"#ffffff\" "
                   "stroke-width=\"%6\" stroke-linecap=\"round\"/>\n")
                   .arg(arc[0])
                   .arg(arc[1] - arc[2])
                   .arg(arc[2])
                   .arg(arc[0] + arc[2])
                   .arg(arc[1])
                   .arg(kStroke)
                   .toUtf8();
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons <hicolor folder> <icon name>\n");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]) + '/';
    const QString name = QString::fromLocal8Bit(argv[2]);
    bool written = true;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = theme + QStringLiteral("%1x%1/apps/").arg(size);
        written = QDir().mkpath(folder) && Draw(size).save(folder + name + ".png", "PNG") && written;
    }
    QFile svg(theme + "scalable/apps/" + name + ".svg");
    written = QDir().mkpath(theme + "scalable/apps") && svg.open(QIODevice::WriteOnly) &&
              svg.write(Svg()) == Svg().size() && written;
    if (!written) {
        std::fprintf(stderr, "make_icons: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
