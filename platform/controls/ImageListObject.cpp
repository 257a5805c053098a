/*
 * Provides an image list that controls reach late-bound, through member names and identifiers in a
 * DispatchMap. Each read of ListImages builds a new collection object. Each Item call builds a new
 * image object that captures its index, its key and the picture by value. Its Draw converts
 * positions from the parent window's ScaleMode to pixels and paints through drawListPicture. The
 * free functions go the other way: they read any host's list by member name, and every error the
 * list raises passes through to the caller.
 */
#include "platform/controls/ImageListObject.h"

#include "platform/controls/ImageList.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Rounding.h"
#include "platform/core/ScaleMode.h"
#include "platform/gdi/DeviceHandles.h"
#include "platform/gdi/DrawingDevice.h"
#include "platform/core/VariantConvert.h"

namespace platform {

using com::DispatchMap;
using com::ObjectRef;
using com::ParameterInfo;
using com::ValueType;

namespace {

enum : com::MemberId {
    idListImages = 0x68030000,
    idImageWidth = 0x68030001,
    idImageHeight = 0x68030002,
    idItem = 0, // the collection's default member
    idCount = 0x68030010,
    idIndex = 0x68030020,
    idKey = 0x68030021,
    idPicture = 0x68030022,
    idDraw = 0x60030023,
    idParent = 0x68030003,
};

// A late-bound object whose members are a table only: the collection and
// its images.
class TableObject final : public com::Dispatch {
public:
    // The object owns the member table it is given and sends every call to it.
    explicit TableObject(DispatchMap members) : m_members(std::move(members)) {}

    Variant invoke(com::MemberId id, com::InvokeKind kind, com::Arguments& args) override
    {
        return m_members.invoke(id, kind, args);
    }
    std::optional<com::MemberId> memberId(QStringView name) const override { return m_members.memberId(name); }
    const com::InterfaceInfo* typeInfo() const override { return &m_members.info(); }
    void* queryInterface(const com::Guid& iid) noexcept override
    {
        // Answers for Dispatch itself; any other interface goes to the base object.
        if (auto* p = com::interfaceCast<com::Dispatch>(this, iid))
            return p;
        return Object::queryInterface(iid);
    }

private:
    DispatchMap m_members;
};

[[noreturn]] void raiseElementNotFound()
{
    throw RuntimeError(ImageListObject::kElementNotFoundError, QStringLiteral("Element not found"));
}

com::Dispatch& dispatchOf(const Variant& value)
{
    const auto object = value.value<ObjectRef>();
    // A value that holds no object with a Dispatch interface, such as a number, raises
    // TypeMismatch.
    auto dispatch = object.query<com::Dispatch>();
    if (!dispatch)
        throw RuntimeError(RuntimeError::TypeMismatch);
    // The variant the caller holds keeps the object alive.
    return *dispatch;
}

Variant listImageOf(com::Dispatch& imageList, const Variant& indexOrKey)
{
    // Reads the host's ListImages and then its Item by name, with the index or key as the
    // argument. The local `collection` keeps the object alive while `images` refers to it.
    const Variant collection = imageList.getByName(u"ListImages");
    com::Dispatch& images = dispatchOf(collection);
    com::Arguments args{indexOrKey};
    return images.get(images.idOfName(u"Item"), args);
}

} // namespace

com::Ref<ImageListObject> ImageListObject::create(QSize imageSize)
{
    // The constructor is private, so a list is made only here and is held by the returned Ref.
    return com::Ref<ImageListObject>(new ImageListObject(imageSize));
}

ImageListObject::ImageListObject(QSize imageSize)
    : m_size(imageSize), m_members(QStringLiteral("IImageList"))
{
    m_members.readOnly(QStringLiteral("ListImages"), idListImages, ValueType::Object, [this] {
        // The lambdas capture `this` and read the list's current images at each call.
        DispatchMap collection(QStringLiteral("IListImages"));
        collection.indexedProperty(
            QStringLiteral("Item"), idItem, ValueType::Object, {ParameterInfo{QStringLiteral("Index")}},
            [this](const com::Arguments& indexes) { return Variant::fromValue(listImage(find(indexes[0]))); },
            {});
        collection.readOnly(QStringLiteral("Count"), idCount, ValueType::Long, [this] { return Variant(count()); });
        return Variant::fromValue(ObjectRef(new TableObject(std::move(collection))));
    });
    m_members.readOnly(QStringLiteral("ImageWidth"), idImageWidth, ValueType::Integer,
                       [this] { return Variant(qint16(m_size.width())); });
    m_members.readOnly(QStringLiteral("ImageHeight"), idImageHeight, ValueType::Integer,
                       [this] { return Variant(qint16(m_size.height())); });
    m_members.readOnly(QStringLiteral("Parent"), idParent, ValueType::Object,
                       [this] { return Variant::fromValue(ObjectRef(m_parent.get())); });
}

int ImageListObject::add(const QImage& picture, const QString& key)
{
    // Only non-empty keys must be unique, so several images may have no key. A repeated key throws
    // before anything is stored, so the list is unchanged.
    if (!key.isEmpty())
        for (const Image& image : m_images)
            if (image.key == key)
                throw RuntimeError(kKeyNotUniqueError, QStringLiteral("Key is not unique in collection"));
    // Uses QImage::scaled's default of ignoring the aspect ratio, with fast rather than smooth
    // transformation.
    QImage scaled = picture.size() == m_size ? picture : picture.scaled(m_size);
    m_images.push_back({key, std::move(scaled)});
    // The new count is the new image's index from 1.
    return count();
}

QImage ImageListObject::picture(int index) const
{
    // Goes through find, so an index out of range raises 35601 here too.
    return m_images[find(Variant(index))].picture;
}

std::size_t ImageListObject::find(const Variant& indexOrKey) const
{
    // Text is always treated as a key, so "2" names a key, never position 2. An empty key matches
    // nothing, even an image stored without a key.
    if (variantKind(indexOrKey) == VariantKind::String) {
        const QString key = indexOrKey.toString();
        for (std::size_t i = 0; i < m_images.size(); ++i)
            if (!key.isEmpty() && m_images[i].key == key)
                return i;
        raiseElementNotFound();
    }
    // Example with 3 images: index 3 gives position 2, and 0 or 4 raises 35601.
    const qint32 index = toLong(indexOrKey);
    if (index < 1 || index > count())
        raiseElementNotFound();
    return static_cast<std::size_t>(index - 1);
}

ObjectRef ImageListObject::listImage(std::size_t position) const
{
    // The image object keeps the index it had when it was built.
    const qint32 index = static_cast<qint32>(position) + 1;
    const Image& image = m_images[position];
    DispatchMap members(QStringLiteral("IListImage"));
    members.readOnly(QStringLiteral("Index"), idIndex, ValueType::Long, [index] { return Variant(index); });
    members.readOnly(QStringLiteral("Key"), idKey, ValueType::String, [key = image.key] { return Variant(key); });
    members.readOnly(QStringLiteral("Picture"), idPicture, ValueType::Picture,
                     [picture = image.picture] { return Variant(picture); });
    // Draw(hDC, x, y, style): x and y in the parent's scale units; a device
    // handle that names no device draws nothing.
    members.method(QStringLiteral("Draw"), idDraw, ValueType::Void,
                   {ParameterInfo{QStringLiteral("hDC")}, ParameterInfo{QStringLiteral("x")},
                    ParameterInfo{QStringLiteral("y")}, ParameterInfo{QStringLiteral("Style"), ValueType::Variant, false, true, Variant(qint16(0))}},
                   [this, picture = image.picture](com::Arguments& a) {
                       // The parent's ScaleMode is read at each Draw, so a change to it applies to
                       // later draws.
                       const int mode = parentScaleMode();
                       // Halves round to even, so a position that converts to 2.5 pixels is drawn
                       // at 2.
                       const int x = toLong(roundHalfEven(scaleToPixelsX(toDouble(a.at(1)), mode)));
                       const int y = toLong(roundHalfEven(scaleToPixelsY(toDouble(a.at(2)), mode)));
                       // A Style of 0 is ImageList::Normal.
                       const int style = toLong(a[3]);
                       // A handle that names no device, or a device that cannot draw, draws
                       // nothing and raises nothing.
                       if (auto* device = dynamic_cast<gdi::DrawingDevice*>(gdi::deviceFromHandle(toLong(a.at(0)))))
                           drawListPicture(*device, picture, x, y, style);
                       return Variant();
                   });
    return ObjectRef(new TableObject(std::move(members)));
}

int ImageListObject::parentScaleMode() const
{
    // With no parent, or a parent with no ScaleMode member, positions are taken as pixels.
    if (!m_parent || !m_parent->memberId(u"ScaleMode"))
        return static_cast<int>(ScaleMode::Pixels);
    return toLong(m_parent->getByName(u"ScaleMode"));
}

Variant ImageListObject::invoke(com::MemberId id, com::InvokeKind kind, com::Arguments& args)
{
    return m_members.invoke(id, kind, args);
}

std::optional<com::MemberId> ImageListObject::memberId(QStringView name) const
{
    return m_members.memberId(name);
}

void* ImageListObject::queryInterface(const com::Guid& iid) noexcept
{
    if (auto* p = com::interfaceCast<com::Dispatch>(this, iid))
        return p;
    return Object::queryInterface(iid);
}

qint32 imageIndexOfKey(com::Dispatch& imageList, const QString& key)
{
    // Asks the list's Item for the key, then reads the image's Index.
    const Variant image = listImageOf(imageList, Variant(key));
    return toLong(dispatchOf(image).getByName(u"Index"));
}

QString imageKeyOfIndex(com::Dispatch& imageList, qint32 index)
{
    const Variant image = listImageOf(imageList, Variant(index));
    // Converted to text, so a non-text Key still comes back as a QString.
    return toText(dispatchOf(image).getByName(u"Key"));
}

} // namespace platform
