/*
 * Checks the pictures that BlockPictures builds. At zoom levels 50, 75 and 100 the tree image list
 * must hold 27 images of the expected size, and every tree kind's image must be opaque at its
 * centre and unlike the others. Each of the 20 palette kinds must have a 75 by 38 picture.
 */
#include "app/editor/BlockPictures.h"
#include "app/model/ComponentType.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace ostrel;

TEST(BlockPictures, EveryTreeKindHasAPictureAtEachZoomLevel)
{
    const int levels[] = {50, 75, 100};
    // Each height is half its zoom width, with 37.5 shown as 38.
    const QSize sizes[] = {{50, 25}, {75, 38}, {100, 50}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(levels[i]);
        const platform::ImageList list = BlockPictures::treeImageList(levels[i]);
        EXPECT_EQ(list.imageSize(), sizes[i]);
        EXPECT_EQ(list.count(), 27);
        QSet<QByteArray> distinct;
        for (const QString& kind : ComponentType::treeKinds()) {
            SCOPED_TRACE(kind.toStdString());
            const QImage image = list.image(kind);
            ASSERT_EQ(image.size(), sizes[i]);
            // Drawn, not blank: the middle of the tile is opaque.
            EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
            // The raw pixel bytes are the set key, so identical images for two kinds collapse into
            // one entry and the count drops below 27.
            distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        EXPECT_EQ(distinct.size(), 27); // no two kinds look the same
    }
}

TEST(BlockPictures, PalettePicturesHaveThePaletteSize)
{
    const QStringList kinds = ComponentType::paletteKinds();
    EXPECT_EQ(kinds.size(), 20);
    for (const QString& kind : kinds)
        EXPECT_EQ(BlockPictures::palettePicture(kind).size(), QSize(75, 38)) << kind.toStdString();
}
