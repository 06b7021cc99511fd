/*
 * Draws the program's logo from one set of shape constants in a 128-unit square: an orange
 * gradient tile, a white dot with two white quarter arcs around it, and a four-pointed spark.
 * Paint puts the shapes on a QPainter that is already scaled to those units. Draw sets up that
 * scaling for a raster image of a given pixel size, with or without the inset rounded tile. Svg
 * writes the same geometry as SVG text, always as the rounded tile. It takes the spark's outline
 * from the same QPainterPath that Paint fills.
 */
#include "logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace logo {

namespace {

// The drawing, in a 128 x 128 square.
constexpr double kSide = 128;
const QColor kTileTop(255, 168, 64);
const QColor kTileBottom(214, 82, 20);
const QColor kSpark(255, 251, 220);
// The dot and both arcs share this centre, near the lower left.
constexpr double kCentre[] = {34, 96};  // of the dot and of the arcs
constexpr double kDotRadius = 10;
constexpr double kArcRadii[] = {40, 72};  // quarter arcs from the top of their circle to its right
// The pen width of the arcs; round caps give their ends rounded tips.
constexpr double kStroke = 12;
constexpr double kSparkCentre[] = {100, 28};
// The distance from the spark's centre to each of its four points.
constexpr double kSparkReach = 18;
// How far the curves' control points sit from the centre; a small value pinches the sides in.
constexpr double kSparkWaist = 3;

// The rounded tile: an inset of 8 on the 128 square, corners of 22, as the desktop's icons are drawn.
constexpr double kInset = 8;
// (128 - 16) / 128 = 0.875, so the shrunk drawing spans 8 to 120 on the square.
constexpr double kTileScale = (kSide - 2 * kInset) / kSide;
// 22 / 0.875 ≈ 25.14 units, which the 0.875 scale turns back into 22 on the 128 square.
constexpr double kCornerRadius = 22 / kTileScale;  // in the drawing's own units

// The spark's outline: four points joined by curves that pass close to the centre.
QPainterPath Spark() {
    const double cx = kSparkCentre[0];
    const double cy = kSparkCentre[1];
    const double r = kSparkReach;
    const double w = kSparkWaist;
    QPainterPath spark;
    // Starts at the top point (100, 10) and goes clockwise through (118, 28), (100, 46) and (82,
    // 28).
    spark.moveTo(cx, cy - r);
    spark.quadTo(cx + w, cy - w, cx + r, cy);
    spark.quadTo(cx + w, cy + w, cx, cy + r);
    spark.quadTo(cx - w, cy + w, cx - r, cy);
    spark.quadTo(cx - w, cy - w, cx, cy - r);
    return spark;
}

// Expects p to be scaled to the 128-unit square already. The shapes are painted back to front:
// tile, dot, arcs, then spark.
void Paint(QPainter& p, double cornerRadius) {
    QLinearGradient tile(0, 0, 0, kSide);
    tile.setColorAt(0, kTileTop);
    tile.setColorAt(1, kTileBottom);
    // No pen, so the filled tile and dot get no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0, 0, kSide, kSide), cornerRadius, cornerRadius);

    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(kCentre[0], kCentre[1]), kDotRadius, kDotRadius);
    p.setPen(QPen(Qt::white, kStroke, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const double radius : kArcRadii) {
        // drawArc counts angles in sixteenths of a degree, counter-clockwise from 3 o'clock. So 0
        // to 90 * 16 is the top-right quarter, from (34, 96 - r) to (34 + r, 96).
        p.drawArc(QRectF(kCentre[0] - radius, kCentre[1] - radius, 2 * radius, 2 * radius), 0, 90 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kSpark);
    p.drawPath(Spark());
}

QString Hex(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

// The first scale maps 128 units onto size pixels. For the rounded tile, translate and scale then
// fit the drawing into the inset square: at size 256 the tile spans 16 to 240 pixels, with corners
// of 44.
QImage Draw(int size, Shape shape) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kSide, size / kSide);
    if (shape == Shape::kRoundedTile) {
        p.translate(kInset, kInset);
        p.scale(kTileScale, kTileScale);
        Paint(p, kCornerRadius);
    } else {
        // Full bleed: square corners, filling the whole image.
        Paint(p, 0);
    }
    return image;
}

// The group's transform repeats Draw's inset and scale, so the SVG matches the rounded-tile image.
// Each arg fills every occurrence of the lowest-numbered placeholder left, so %1 gets kSide in
// three places and %4 gives both translate values.
QByteArray Svg() {
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
                      "viewBox=\"0 0 128 128\">\n"
                      "  <defs>\n"
                      "    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
                      "x2=\"0\" y2=\"%1\">\n"
                      "      <stop offset=\"0\" stop-color=\"%2\"/>\n"
                      "      <stop offset=\"1\" stop-color=\"%3\"/>\n"
                      "    </linearGradient>\n"
                      "  </defs>\n"
                      "  <g transform=\"translate(%4 %4) scale(%5)\">\n"
                      "    <rect width=\"%1\" height=\"%1\" rx=\"%6\" fill=\"url(#tile)\"/>\n")
                      .arg(kSide)
                      .arg(Hex(kTileTop), Hex(kTileBottom))
                      .arg(kInset)
                      .arg(kTileScale)
                      .arg(kCornerRadius);
    svg += QStringLiteral("    <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"#ffffff\"/>\n")
               .arg(kCentre[0])
               .arg(kCentre[1])
               .arg(kDotRadius);
    for (const double radius : kArcRadii) {
        // An arc from the top of the circle to its right end. Sweep flag 1 goes clockwise on SVG's
        // downward y axis, which is the same quarter that Paint draws.
        svg += QStringLiteral(
                   "    <path d=\"M %1 %2 A %3 %3 0 0 1 %4 %5\" fill=\"none\" stroke=\"#ffffff\" "
                   "stroke-width=\"%6\" stroke-linecap=\"round\"/>\n")
                   .arg(kCentre[0])
                   .arg(kCentre[1] - radius)
                   .arg(radius)
                   .arg(kCentre[0] + radius)
                   .arg(kCentre[1])
                   .arg(kStroke);
    }
    const QPainterPath spark = Spark();
    QString d;
    // Walks the path's elements to rebuild the spark as SVG path data.
    for (int i = 0; i < spark.elementCount(); ++i) {
        const QPainterPath::Element e = spark.elementAt(i);
        if (e.isMoveTo()) {
            d += QStringLiteral("M %1 %2").arg(e.x).arg(e.y);
        } else if (e.type == QPainterPath::CurveToElement) {
            // Qt keeps a quadratic curve as a cubic one: its two control points, then its end point.
            const QPainterPath::Element c2 = spark.elementAt(i + 1);
            const QPainterPath::Element end = spark.elementAt(i + 2);
            d += QStringLiteral(" C %1 %2 %3 %4 %5 %6")
                     .arg(e.x)
                     .arg(e.y)
                     .arg(c2.x)
                     .arg(c2.y)
                     .arg(end.x)
                     .arg(end.y);
            // Skips the two elements just used as the second control point and the end point.
            i += 2;
        } else {
            // Any other element is written as a line to its point.
            d += QStringLiteral(" L %1 %2").arg(e.x).arg(e.y);
        }
    }
    // Z closes the outline back at the top point.
    svg += QStringLiteral("    <path d=\"%1 Z\" fill=\"%2\"/>\n").arg(d, Hex(kSpark));
    svg += QStringLiteral("  </g>\n</svg>\n");
    return svg.toUtf8();
}

}  // namespace logo
