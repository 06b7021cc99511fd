// Draws the program's desktop icon, its logo, into a hicolor icon theme folder: a PNG at each of the usual
// sizes and the same drawing as SVG, so that menus and launchers get a sharp icon at any size.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "logo.h"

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
        written = QDir().mkpath(folder) &&
                  logo::Draw(size, logo::Shape::kRoundedTile).save(folder + name + ".png", "PNG") && written;
    }
    QFile svg(theme + "scalable/apps/" + name + ".svg");
    written = QDir().mkpath(theme + "scalable/apps") && svg.open(QIODevice::WriteOnly) &&
              svg.write(logo::Svg()) == logo::Svg().size() && written;
    if (!written) {
        std::fprintf(stderr, "make_icons: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
