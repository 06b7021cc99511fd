// Draws the program's pictures into the folder given as argument: "A Dog.jpg", the background of the
// splash window, "Icon128.jpg", the program's 128 x 128 icon, and "AppIcon.png", the icon of its windows
// (the desktop icon's drawing: the logo on a rounded tile).
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

#include "logo.h"

namespace {

// A ridge line across the whole width, filled down to the bottom edge.
QPainterPath Ridge(int width, int height, double base, double amplitude, double wavelength, double phase) {
    QPainterPath path;
    path.moveTo(0, height);
    for (int x = 0; x <= width; x += 4) {
        const double y = base + amplitude * std::sin(x / wavelength + phase) +
                         amplitude * 0.45 * std::sin(x / (wavelength * 0.37) + phase * 2.1);
        path.lineTo(x, y);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

// A dog sitting on the hill top, seen from the side, looking left towards the horizon.
QPainterPath SittingDog() {
    QPainterPath dog;
    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    body.moveTo(40, 120);
    body.cubicTo(30, 90, 34, 58, 48, 40);       // chest up to the neck
    body.cubicTo(56, 30, 70, 30, 74, 44);       // back of the neck
    body.cubicTo(80, 62, 100, 78, 108, 100);    // back down to the haunch
    body.cubicTo(114, 116, 108, 126, 96, 128);  // haunch on the ground
    body.lineTo(40, 128);
    body.closeSubpath();
    dog = dog.united(body);
    QPainterPath head;
    head.addEllipse(QRectF(40, 6, 40, 42));
    dog = dog.united(head);
    QPainterPath snout;
    snout.moveTo(52, 14);
    snout.cubicTo(40, 14, 30, 16, 22, 20);
    snout.cubicTo(14, 24, 16, 32, 22, 34);  // the nose
    snout.cubicTo(32, 38, 46, 42, 58, 40);
    snout.closeSubpath();
    dog = dog.united(snout);
    QPainterPath ear;
    ear.moveTo(62, 14);
    ear.cubicTo(66, 4, 72, 0, 76, 2);
    ear.cubicTo(78, 10, 76, 20, 70, 24);
    ear.closeSubpath();
    dog = dog.united(ear);
    QPainterPath frontLeg;
    frontLeg.setFillRule(Qt::WindingFill);
    frontLeg.addRoundedRect(QRectF(40, 70, 12, 60), 5, 5);
    frontLeg.addRoundedRect(QRectF(30, 122, 22, 8), 4, 4);  // paw
    dog = dog.united(frontLeg);
    QPainterPath tail;
    tail.moveTo(100, 122);
    tail.cubicTo(118, 126, 134, 122, 142, 110);
    tail.cubicTo(144, 116, 136, 128, 118, 131);
    tail.cubicTo(110, 132, 102, 130, 98, 128);
    tail.closeSubpath();
    dog = dog.united(tail);
    return dog;
}

QImage DrawDog() {
    const int w = 1000;
    const int h = 400;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Dusk: deep blue above, warm glow at the horizon.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(12, 22, 54));
    sky.setColorAt(0.38, QColor(42, 44, 104));
    sky.setColorAt(0.62, QColor(122, 70, 124));
    sky.setColorAt(0.80, QColor(226, 122, 92));
    sky.setColorAt(1.0, QColor(250, 186, 110));
    p.fillRect(image.rect(), sky);

    // Stars, from a fixed sequence so that every build draws the same picture.
    unsigned seed = 20090731;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        const double x = next() % w;
        const double y = next() % (h / 2);
        const int alpha = 60 + static_cast<int>(next() % 160) - static_cast<int>(y / 2);
        const double size = 0.8 + (next() % 10) / 6.0;
        p.setBrush(QColor(255, 250, 235, std::max(alpha, 20)));
        p.drawEllipse(QPointF(x, y), size, size);
    }

    // The setting sun behind the dog's hill.
    const QPointF sun(830, 300);
    QRadialGradient glow(sun, 260);
    glow.setColorAt(0.0, QColor(255, 236, 170, 230));
    glow.setColorAt(0.18, QColor(255, 200, 120, 150));
    glow.setColorAt(0.5, QColor(240, 140, 100, 50));
    glow.setColorAt(1.0, QColor(240, 140, 100, 0));
    p.setBrush(glow);
    p.drawEllipse(sun, 260, 260);
    p.setBrush(QColor(255, 238, 190));
    p.drawEllipse(sun, 46, 46);

    // Hills, lighter and hazier with distance.
    p.setBrush(QColor(118, 72, 112));
    p.drawPath(Ridge(w, h, 300, 14, 90, 0.6));
    p.setBrush(QColor(74, 46, 86));
    p.drawPath(Ridge(w, h, 322, 18, 130, 2.2));
    p.setBrush(QColor(40, 26, 58));
    p.drawPath(Ridge(w, h, 344, 12, 170, 4.0));

    // The near hill with the dog on its top, right of the welcome text's middle.
    const QColor night(16, 11, 28);
    p.setBrush(night);
    QPainterPath hill;
    hill.moveTo(0, h);
    hill.lineTo(0, 372);
    hill.cubicTo(300, 368, 600, 350, 760, 334);
    hill.cubicTo(820, 328, 880, 330, 1000, 346);
    hill.lineTo(w, h);
    hill.closeSubpath();
    p.drawPath(hill);
    p.save();
    p.translate(760, 204);
    p.drawPath(SittingDog());
    p.restore();

    return image;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <resources folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + '/';
    if (!DrawDog().save(folder + "A Dog.jpg", "JPG", 90) ||
        !logo::Draw(128, logo::Shape::kFullBleed).save(folder + "Icon128.jpg", "JPG", 95) ||
        !logo::Draw(256, logo::Shape::kRoundedTile).save(folder + "AppIcon.png", "PNG")) {
        std::fprintf(stderr, "make_pictures: cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
