#pragma once

#include <QScrollBar>
#include <QWidget>

#include <array>

namespace platform::forms {

// The scroll information of one bar as the system keeps it: a range, a
// page, a position and, while the thumb is dragged, a track position.
struct ScrollInfo {
    quint32 cbSize = 28;
    quint32 fMask = 0;
    qint32 nMin = 0;
    qint32 nMax = 0;
    quint32 nPage = 0;
    qint32 nPos = 0;
    qint32 nTrackPos = 0;
};

namespace ScrollInfoMask {
constexpr quint32 Range = 0x1;
constexpr quint32 Page = 0x2;
constexpr quint32 Pos = 0x4;
constexpr quint32 TrackPos = 0x10;
} // namespace ScrollInfoMask

namespace ScrollBarId {
constexpr int Horizontal = 0;
constexpr int Vertical = 1;
constexpr int Both = 3;
} // namespace ScrollBarId

// Styles of flat scroll bars.
namespace FlatScrollStyle {
constexpr int Regular = 0;
constexpr int Encarta = 1;
constexpr int Flat = 2;
} // namespace FlatScrollStyle

// A scroll bar of a window frame: it shows the frame's scroll information
// and reports what the user does with it as scroll codes; it never moves
// itself, the window moves it by setting a position.
class FrameScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    FrameScrollBar(Qt::Orientation orientation, QWidget* parent);

    // The bar's range and position from its scroll information.
    void display(const ScrollInfo& info);
    // The flat style shows only while flat bars are on.
    void setFlatStyle(int style);
    int flatStyle() const { return m_flatStyle; }
    void setFlatBars(bool on);

signals:
    // A scroll code with the position it names (the track position while
    // the thumb is dragged).
    void scrollAction(int code, int position);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onAction(int action);
    void applyLook();

    int m_flatStyle = FlatScrollStyle::Regular;
    bool m_flatBars = false;
};

// The non-client area of a control's window around its client area: a
// border and the two window scroll bars. Showing a bar or a border narrows
// the client area; the frame's own size is the control's extent.
//
// The system's rules hold: a bar's highest position is nMax - nPage + 1 (nMax
// with no page), positions are kept within the range, a hidden bar keeps its
// information, and a bar's actions reach the window as HScroll and VScroll
// messages through its hooks (WindowHook) without moving the bar.
class WindowFrame final : public QWidget {
    Q_OBJECT
public:
    // Border styles: none, or a fixed single border (a sunken edge two pixels deep).
    enum BorderStyle { NoBorder = 0, FixedSingle = 1 };
    static constexpr int kBorderWidth = 2;
    // The system's width of a vertical bar and height of a horizontal one.
    static constexpr int kScrollBarExtent = 17;

    explicit WindowFrame(QWidget* client, QWidget* parent = nullptr);

    QWidget* client() const { return m_client; }

    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

    ScrollInfo scrollInfo(int bar) const;
    // Sets the parts of the information that the mask names; keeps the
    // position within the range. Returns the new position.
    int setScrollInfo(int bar, const ScrollInfo& info);
    bool isScrollBarShown(int bar) const;
    void showScrollBar(int bar, bool show);
    FrameScrollBar* scrollBar(int bar) const;

    // Flat scroll bars: off until initialised; a bar's style applies while on.
    bool flatScrollBars() const { return m_flat; }
    void setFlatScrollBars(bool flat);
    void setFlatStyle(int bar, int style);

    // The client area in the frame's pixels.
    QRect clientRect() const;
    // Places the client area and the bars for the frame's size now; a hidden
    // frame gets no resize event until it is shown, so whoever sizes it
    // calls this.
    void arrange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Bar {
        ScrollInfo info;
        bool shown = false;
        FrameScrollBar* widget = nullptr;
    };
    void onScrollAction(int bar, int code, int position);
    static int highestPosition(const ScrollInfo& info);

    QWidget* m_client;
    int m_borderStyle = NoBorder;
    bool m_flat = false;
    std::array<Bar, 2> m_bars;
};

} // namespace platform::forms
