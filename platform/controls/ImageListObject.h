#pragma once

#include "platform/com/DispatchMap.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace platform {

// The image list a host hands to a control (a grid's ImageList property):
// pictures of one size numbered from 1, each with an optional unique key.
// Controls reach it late-bound, as they would any host's list:
// ListImages(index or key) gives an image with Index, Key and Picture;
// ImageWidth and ImageHeight give the size.
class ImageListObject final : public com::Dispatch {
public:
    // A missing image, as the list reports it.
    static constexpr int kElementNotFoundError = 35601;
    static constexpr int kKeyNotUniqueError = 35602;

    static com::Ref<ImageListObject> create(QSize imageSize = QSize(16, 16));

    // Adds a picture (scaled to the list's size) and returns its index. A key
    // already in the list raises 35602.
    int add(const QImage& picture, const QString& key = {});
    int count() const { return static_cast<int>(m_images.size()); }
    QSize imageSize() const { return m_size; }
    // The picture of an index from 1; 35601 when there is none.
    QImage picture(int index) const;
    // The window the list belongs to, whose ScaleMode names the unit of
    // the positions its images' Draw takes; without one they are pixels.
    void setParent(com::Ref<com::Dispatch> parent) { m_parent = std::move(parent); }

    Variant invoke(com::MemberId id, com::InvokeKind kind, com::Arguments& args) override;
    std::optional<com::MemberId> memberId(QStringView name) const override;
    const com::InterfaceInfo* typeInfo() const override { return &m_members.info(); }
    void* queryInterface(const com::Guid& iid) noexcept override;

private:
    struct Image {
        QString key;
        QImage picture;
    };

    explicit ImageListObject(QSize imageSize);
    // The position of the image that an index (number) or key (text) names;
    // 35601 when none does.
    std::size_t find(const Variant& indexOrKey) const;
    com::ObjectRef listImage(std::size_t position) const;
    int parentScaleMode() const;

    QSize m_size;
    std::vector<Image> m_images;
    com::Ref<com::Dispatch> m_parent;
    com::DispatchMap m_members;
};

// Late-bound look-ups in a host's image list: the index of the image under a
// key, and the key of the image at an index. Whatever the list raises (no
// such image, no such member) reaches the caller.
qint32 imageIndexOfKey(com::Dispatch& imageList, const QString& key);
QString imageKeyOfIndex(com::Dispatch& imageList, qint32 index);

} // namespace platform
