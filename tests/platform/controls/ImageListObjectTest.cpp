/*
 * Checks that an ImageListObject numbers added images from 1, scales each one to the list's image
 * size, and finds images by key or index through the free lookup functions. It also checks that
 * the list reports its image width as a property by name, and that missing lookups and repeated
 * keys raise RuntimeError with the list's error numbers.
 */
#include "platform/controls/ImageListObject.h"

#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

using platform::ImageListObject;

// Runs f and gives the number of the RuntimeError it raises, or 0 when f returns normally.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(ImageListObject, ImagesAreReachedByIndexAndKeyLateBound)
{
    auto list = ImageListObject::create(QSize(16, 16));
    QImage big(32, 32, QImage::Format_ARGB32);
    big.fill(Qt::red);
    EXPECT_EQ(list->add(big, "open"), 1);
    EXPECT_EQ(list->add(QImage(16, 16, QImage::Format_ARGB32)), 2);
    EXPECT_EQ(list->add(QImage(16, 16, QImage::Format_ARGB32), "closed"), 3);
    EXPECT_EQ(list->picture(1).size(), QSize(16, 16));
    // The 32 by 32 image comes back at the list's 16 by 16 size and is still red.
    EXPECT_EQ(list->picture(1).pixelColor(3, 3), QColor(Qt::red));

    EXPECT_EQ(platform::imageIndexOfKey(*list, "closed"), 3);
    EXPECT_EQ(platform::imageKeyOfIndex(*list, 1), "open");
    EXPECT_EQ(platform::imageKeyOfIndex(*list, 2), "");
    EXPECT_EQ(list->getByName(u"ImageWidth").toInt(), 16);
}

TEST(ImageListObject, MissingImagesAndRepeatedKeysRaise)
{
    auto list = ImageListObject::create();
    list->add(QImage(16, 16, QImage::Format_ARGB32), "a");
    EXPECT_EQ(errorOf([&] { platform::imageIndexOfKey(*list, "b"); }), ImageListObject::kElementNotFoundError);
    EXPECT_EQ(errorOf([&] { platform::imageIndexOfKey(*list, ""); }), ImageListObject::kElementNotFoundError);
    // Indices start at 1, so 0 is missing, and 2 is past the only image.
    EXPECT_EQ(errorOf([&] { platform::imageKeyOfIndex(*list, 0); }), ImageListObject::kElementNotFoundError);
    EXPECT_EQ(errorOf([&] { platform::imageKeyOfIndex(*list, 2); }), ImageListObject::kElementNotFoundError);
    EXPECT_EQ(errorOf([&] { list->add(QImage(16, 16, QImage::Format_ARGB32), "a"); }),
              ImageListObject::kKeyNotUniqueError);
    // The refused add leaves the count at 1.
    EXPECT_EQ(list->count(), 1);
}

} // namespace
