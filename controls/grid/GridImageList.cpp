/*
 * Reaches a host image list only through late-bound dispatch calls by member name. The image size
 * comes from ImageWidth and ImageHeight, the scale mode from Parent.ScaleMode, and drawing goes
 * through ListImages.Item(index).Draw. Each entry point first queries the object for a dispatch
 * interface and, when the query yields nothing, treats it as having no list.
 */
#include "controls/grid/GridImageList.h"

#include "platform/com/Dispatch.h"
#include "platform/core/ScaleMode.h"
#include "platform/core/VariantConvert.h"

namespace kpcontrols {

namespace {

platform::com::Ref<platform::com::Dispatch> dispatchOf(const platform::com::ObjectRef& object)
{
    return object.query<platform::com::Dispatch>();
}

// Unwraps a variant that holds an object reference, so property values can be queried the same way
// as the list itself.
platform::com::Ref<platform::com::Dispatch> dispatchOf(const platform::Variant& value)
{
    return dispatchOf(value.value<platform::com::ObjectRef>());
}

} // namespace

std::optional<QSize> imageListSize(const platform::com::ObjectRef& imageList)
{
    const auto list = dispatchOf(imageList);
    if (!list)
        return std::nullopt;
    return QSize(platform::toLong(list->getByName(u"ImageWidth")), platform::toLong(list->getByName(u"ImageHeight")));
}

int imageListParentScaleMode(const platform::com::ObjectRef& imageList)
{
    const auto list = dispatchOf(imageList);
    // The members are checked before they are read, so a list without a Parent, or a parent
    // without a ScaleMode, falls back to pixels instead of raising.
    if (!list || !list->memberId(u"Parent"))
        return static_cast<int>(platform::ScaleMode::Pixels);
    const auto parent = dispatchOf(list->getByName(u"Parent"));
    if (!parent || !parent->memberId(u"ScaleMode"))
        return static_cast<int>(platform::ScaleMode::Pixels);
    return platform::toLong(parent->getByName(u"ScaleMode"));
}

void drawListImage(const platform::com::ObjectRef& imageList, qint32 index, qint32 hDC, double x, double y,
                   qint32 style)
{
    const auto list = dispatchOf(imageList);
    if (!list)
        return;
    const platform::Variant collection = list->getByName(u"ListImages");
    const auto images = dispatchOf(collection);
    platform::com::Arguments which{platform::Variant(index)};
    // Item is looked up by its id and called with the index as its only argument.
    const platform::Variant item = images->get(images->idOfName(u"Item"), which);
    const auto image = dispatchOf(item);
    // x and y are narrowed to float and the style to a 16-bit integer before Draw is called by
    // name.
    platform::com::Arguments args{platform::Variant(hDC), platform::Variant(float(x)), platform::Variant(float(y)),
                                  platform::Variant(qint16(style))};
    image->callByName(u"Draw", args);
}

} // namespace kpcontrols
