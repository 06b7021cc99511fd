// Draws the program's two pictures into the folder given as argument: "A Dog.jpg", the background
// of the splash window, and "Icon128.jpg", the program's 128 x 128 icon.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage DrawDog() {
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(40, 70, 120));
    sky.setColorAt(0.7, QColor(110, 150, 190));
    sky.setColorAt(0.71, QColor(70, 120, 60));
    sky.setColorAt(1, QColor(40, 90, 40));
    p.fillRect(image.rect(), sky);

    const QColor fur(176, 120, 64);
    const QColor darkFur(110, 70, 35);
    p.setPen(Qt::NoPen);
    p.setBrush(fur);
    p.drawEllipse(QRectF(150, 160, 200, 90));  // body
    p.drawRect(QRectF(170, 220, 22, 60));      // legs
    p.drawRect(QRectF(210, 225, 22, 55));
    p.drawRect(QRectF(290, 225, 22, 55));
    p.drawRect(QRectF(320, 220, 22, 60));
    p.drawEllipse(QRectF(300, 95, 110, 95));  // head
    p.drawEllipse(QRectF(370, 140, 60, 40));  // muzzle
    p.setBrush(darkFur);
    p.drawEllipse(QRectF(292, 100, 36, 80));  // ear
    QPainterPath tail;
    tail.moveTo(155, 190);
    tail.cubicTo(110, 170, 110, 120, 130, 100);
    tail.cubicTo(130, 130, 140, 160, 165, 175);
    p.drawPath(tail);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(420, 148, 14, 12));  // nose
    p.drawEllipse(QRectF(360, 125, 10, 10));  // eye
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(318, 178, 50, 10));  // collar
    return image;
}

QImage DrawIcon() {
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 120, 30));
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 22, 22);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(26, 84, 20, 20));
    p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-2, 56, 76, 76), 0, 90 * 16);
    p.drawArc(QRectF(-30, 28, 132, 132), 0, 90 * 16);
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
        !DrawIcon().save(folder + "Icon128.jpg", "JPG", 95)) {
        std::fprintf(stderr, "make_pictures: cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
