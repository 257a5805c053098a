/*
 * Turns compact text drawings into the 16 x 15 indexed toolbox pictures. Each Picture stores rows
 * of hex digits that index kPalette. toolboxPicture finds the entry by resource id and expands it
 * pixel by pixel through digitAt, and toolboxPictureIds lists the ids in table order. Rows a
 * drawing does not spell out come out as the button-face digit, so a picture stores only the rows
 * its drawing needs.
 */
#include "controls/library/ToolboxPictures.h"

#include <array>

namespace kpcontrols {

namespace {

// The 16 colours of a 4-bit toolbox picture (palette index = hex digit).
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// The digit used for every pixel outside a picture's stored rows.
constexpr char kButtonFace = '7';

// One table entry. resourceId is the value the type library's class records carry as their toolbox
// bitmap.
struct Picture {
    int resourceId;
    const char* className;
    // The rows from firstRow on, as many as the drawing needs; every other
    // row is plain button face.
    int firstRow;
    // The array is sized to the picture height. Entries past the last written row are
    // value-initialised to null, which digitAt reads as the end of the drawing. Each written row
    // must hold kToolboxPictureWidth digits, each in 0-9 or upper-case A-F.
    const char* rows[kToolboxPictureHeight];

    // Maps image coordinates to a stored row. For kpLine, with firstRow 6 and two rows, y = 6 and
    // 7 read rows[0] and rows[1]. Any y below 6 gives a negative row, and any y from 8 on hits a
    // null entry; both answer kButtonFace. Since y is at most 14 and firstRow is not negative, row
    // never passes the array end.
    char digitAt(int x, int y) const
    {
        const int row = y - firstRow;
        if (row < 0 || !rows[row])
            return kButtonFace;
        // x is not checked; callers keep it below the width.
        return rows[row][x];
    }
};

// One hex digit per pixel, palette above.
// clang-format off
constexpr Picture kPictures[] = {
    {30000, "kp3DRect", 1, {
        "7FFFFFFFFFFFFF07",
        "7F77777777777807",
        "7F77777777777807",
        "7F77FFFFFFFF7807",
        "7F77F88888877807",
        "7F77F87777777807",
        "7F77F87777777807",
        "7F77F87777777807",
        "7F77F77777777807",
        "7F77777777777807",
        "7F77777777777807",
        "7F88888888888807",
        "7000000000000007",
    }},
    {30001, "kpMenu", 1, {
        "7888888888888887",
        "78FFFFFFFFFFFF87",
        "78F7777777777787",
        "78F7000777777787",
        "78F7777770000087",
        "78F7000777000787",
        "78F7777777707787",
        "78F7000777777787",
        "78F7777777777787",
        "7888888888888887",
    }},
    {30002, "kpYearView", 1, {
        "7444444444444447",
        "74FFFF4FFFFFFF47",
        "7444444444444447",
        "7FFF8FFF8FFF8FF7",
        "7F0F8F0F8F0F8FF7",
        "7888888888888887",
        "7FFF8FFF8FFF8FF7",
        "7F0F8F0F8F9F8FF7",
        "7888888888888887",
        "7FFF8FFF8FFF8FF7",
        "7F0F8F0F8F0F8FF7",
        "7888888888888887",
    }},
    {30003, "kpMonthView", 1, {
        "7444444444444447",
        "744FF4444444FF47",
        "7444444444444447",
        "7FFFFFFFFFFFFFF7",
        "7F0F0F0F0F0F0FF7",
        "7FFFFFFFFFFFFFF7",
        "7F0F0F0F9F0F0FF7",
        "7FFFFFFFFFFFFFF7",
        "7F0F0F0F0F0F0FF7",
        "7FFFFFFFFFFFFFF7",
        "7F0F0F0F0FFFFFF7",
        "7FFFFFFFFFFFFFF7",
        "7888888888888887",
    }},
    {30004, "kpDatePicker", 3, {
        "7888888888888887",
        "780FFFFFFFFFFFF7",
        "78FFFFFFFF77777F",
        "78F0F00F0F77777F",
        "78F0F00F0F70007F",
        "78F0F00F0F77077F",
        "78FFFFFFFF77777F",
        "78FFFFFFFF77777F",
        "7FFFFFFFFFFFFFFF",
    }},
    {30005, "kpToolButton", 1, {
        "7FFFFFFFFFFFFFF7",
        "7F77777777777787",
        "7F7CCC7777777787",
        "7F7CEC7777777787",
        "7F7CCC7000007787",
        "7F77777777777787",
        "7F77777700007787",
        "7F77777777777787",
        "7F77777777777787",
        "7F77777777777787",
        "7888888888888887",
    }},
    {30006, "kpLine", 6, {
        "7888888888888887",
        "7FFFFFFFFFFFFFF7",
    }},
    {30007, "FernGrid3", 1, {
        "0000000000000000",
        "0777707777077770",
        "0888808888088880",
        "0000000000000000",
        "0FFFF0FFFF0FFFF0",
        "0000000000000000",
        "0CCCC0CCCC0CCCC0",
        "0000000000000000",
        "0FFFF0FFFF0FFFF0",
        "0000000000000000",
        "0FFFF0FFFF0FFFF0",
        "0000000000000000",
    }},
    {30008, "kpSideTab", 1, {
        "7444444444444447",
        "74FFFFF44444CC47",
        "7444444444444447",
        "7FFFFFFFFFFFFFF7",
        "7F0F00F0FFFFFFF7",
        "7FFFFFFFFFFFFFF7",
        "7F0F000F0FFFFFF7",
        "7FFFFFFFFFFFFFF7",
        "7444444444444447",
        "74FFFF444444CC47",
        "7444444444444447",
        "7444444444444447",
        "74FFFFFF4444CC47",
        "7444444444444447",
    }},
    {30009, "kpSBtop", 1, {
        "7774444444444777",
        "7744444444444477",
        "7446666666666447",
        "7446FFFFFFFF6447",
        "7446666666666447",
        "7446666666666447",
        "7446666666666447",
        "7444444444444447",
    }},
    {30010, "kpGradLine", 4, {
        "44444CCCCCEEEEEF",
        "44FF4CCCCCEEEEEF",
        "44444CCCCCEEEEEF",
        "44444CCCCCEEEEEF",
        "44444CCCCCEEEEEF",
    }},
    {30011, "kpSBCenter", 1, {
        "7F888888888888F7",
        "78F6666666666F87",
        "78F6666666666F87",
        "78F6FFFFFFFF6F87",
        "78F6666666666F87",
        "78F6FFFFFF666F87",
        "78F6666666666F87",
        "78F6FFFFFFFF6F87",
        "78F6666666666F87",
        "78F6FFFFF6666F87",
        "78F6666666666F87",
        "78F6666666666F87",
        "7F888888888888F7",
    }},
    {30012, "kpTitleBar", 3, {
        "7444444444444447",
        "74FFFFFF44F444F7",
        "74444444444F4F47",
        "74FFFFF44444F447",
        "74444444444F4F47",
        "7444444444F444F7",
        "7888888888888887",
    }},
    {30013, "kpWinTabs", 4, {
        "7FFFF7FFFF7FFFF7",
        "7F0080F88080F887",
        "7F7780F77780F787",
        "7F0080F88080F887",
        "7F7780F77780F787",
        "FFFFFFFFFFFFFFFF",
    }},
    {30014, "kpWinTab", 4, {
        "777FFFFFFFFF7777",
        "777F777777780777",
        "777F700007780777",
        "777F777777780777",
        "777F777777780777",
        "FFFF7777777800FF",
    }},
};
// clang-format on

} // namespace

// Linear search over the fifteen entries; the first entry with the id wins.
QImage toolboxPicture(int resourceId)
{
    for (const Picture& picture : kPictures) {
        if (picture.resourceId != resourceId)
            continue;
        // Format_Indexed8 stores one palette index per pixel, so the colour table gives the pixels
        // their colours.
        QImage image(kToolboxPictureWidth, kToolboxPictureHeight, QImage::Format_Indexed8);
        image.setColorTable(QList<QRgb>(kPalette.begin(), kPalette.end()));
        for (int y = 0; y < kToolboxPictureHeight; ++y)
            for (int x = 0; x < kToolboxPictureWidth; ++x) {
                const char c = picture.digitAt(x, y);
                // Converts a hex digit to a palette index: '7' gives 7, 'C' gives 'C' - 'A' + 10 =
                // 12, and 'F' gives 15. Letters must be upper case for the index to stay within
                // the 16 entries.
                image.setPixel(x, y, c <= '9' ? c - '0' : c - 'A' + 10);
            }
        return image;
    }
    // Unknown ids get a null QImage, including the 0 the type library gives the gradient painter.
    return {};
}

// Ids come out in table order, which runs from 30000 to 30014 ascending.
std::vector<int> toolboxPictureIds()
{
    std::vector<int> ids;
    for (const Picture& picture : kPictures)
        ids.push_back(picture.resourceId);
    return ids;
}

} // namespace kpcontrols
