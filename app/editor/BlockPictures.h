#pragma once

#include "platform/controls/ImageList.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace ostrel {

// The pictures of the block kinds, drawn from vector shapes at any size so
// that every size is sharp: a tile whose outline tells the family (a pill
// for START and END, a plain tile for actions, a chevron for IF chains, a
// tile with a loop arrow for WHILE blocks, a dashed frame for the drop
// place) and whose colour and label tell the kind.
namespace BlockPictures {

// The three tree sizes: 50 x 25, 75 x 38 and 100 x 50 pixels.
QSize treeImageSize(int zoomState);

// The picture of `kind` at `size`; an empty frame for an unknown kind.
QImage picture(const QString& kind, QSize size);

// All 27 tree kinds at the size of zoom level 50, 75 or 100
// (`ilDialog50`, `ilDialog75`, `ilDialog`).
platform::ImageList treeImageList(int zoomState);

// A palette picture: 1125 x 570 twips, 75 x 38 pixels at 15 twips a pixel.
QImage palettePicture(const QString& kind);

} // namespace BlockPictures

} // namespace ostrel
