// How the program belongs to the desktop: its windows name the menu entry that launches them, and the
// program's pictures, its windows' icon and the desktop's icons show one logo.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cmath>

#include "app/app.h"

namespace {

const QString kDesktopDir = QStringLiteral(FEEDSMITH_DESKTOP_DIR);
const QString kResources = QStringLiteral(FEEDSMITH_BUNDLE_DIR "/Contents/Resources/");

QMap<QString, QString> DesktopEntry(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QMap<QString, QString> keys;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

QImage Icon(int size) {
    return QImage(kDesktopDir + QStringLiteral("/hicolor/%1x%1/apps/").arg(size) +
                  QGuiApplication::desktopFileName() + ".png")
        .convertToFormat(QImage::Format_ARGB32);
}

// The mean difference of the colour channels over the pixels of area that both pictures cover, the
// corners of area left out (the desktop's tile is rounded there).
double MeanDifference(const QImage& a, const QImage& b, const QRect& area, int corner) {
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool nearCorner = (x - area.left() < corner || area.right() - x < corner) &&
                                    (y - area.top() < corner || area.bottom() - y < corner);
            if (nearCorner) continue;
            const QColor ca = a.pixelColor(x, y);
            const QColor cb = b.pixelColor(x, y);
            sum += std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) +
                   std::abs(ca.blue() - cb.blue());
            count += 3;
        }
    }
    return count == 0 ? 255 : sum / count;
}

TEST(DesktopEntry, TheWindowsNameTheMenuEntryThatLaunchesThemAndItsIcon) {
    const QString name = QGuiApplication::desktopFileName();
    ASSERT_FALSE(name.isEmpty());
    const QMap<QString, QString> entry = DesktopEntry(kDesktopDir + "/" + name + ".desktop");
    // Docks group a window under the entry whose StartupWMClass is the class of the window.
    EXPECT_EQ(entry.value("StartupWMClass"), QCoreApplication::applicationName());
    EXPECT_EQ(entry.value("Icon"), name);
    EXPECT_FALSE(Icon(128).isNull());
}

TEST(DesktopEntry, ThePicturesTheWindowIconAndTheDesktopIconShowOneLogo) {
    const QImage desktop = Icon(128);
    ASSERT_EQ(desktop.size(), QSize(128, 128));

    const QImage window =
        App::WindowIcon(kResources).pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(window.size(), QSize(128, 128));
    EXPECT_LT(MeanDifference(window, desktop, desktop.rect(), 0), 3);

    // The program's icon fills its square: the desktop's tile, drawn with a margin of 8, holds the same
    // picture at 112 pixels.
    const QImage program(kResources + "Icon128.jpg");
    ASSERT_EQ(program.size(), QSize(128, 128));
    QImage placed(128, 128, QImage::Format_ARGB32);
    placed.fill(Qt::transparent);
    {
        QPainter painter(&placed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(8, 8, 112, 112), program);
    }
    EXPECT_LT(MeanDifference(placed, desktop, QRect(8, 8, 112, 112), 24), 6);
}

}  // namespace
