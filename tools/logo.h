#pragma once

#include <QByteArray>
#include <QImage>

// The program's one logo: an orange tile with the feed sign in white and a spark, the update on its way.
// The pictures inside the program and the desktop's icons are all drawn from it.
namespace logo {

enum class Shape {
    kFullBleed,    // the tile fills the square: pictures without transparency
    kRoundedTile,  // a rounded tile with a margin on transparency, as desktop icons are drawn
};

QImage Draw(int size, Shape shape);
// The rounded tile as SVG.
QByteArray Svg();

}  // namespace logo
