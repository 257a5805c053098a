#pragma once

#include <QString>
#include <QtGlobal>

namespace kpcontrols {

class FernGrid3;

// The current cell and the keyboard: bringing a new current cell into view,
// its neighbours, the key-down table with the selection step after each
// key, Space on row check boxes, Ctrl+A, type-ahead search, TopRow,
// EnsureVisible and the suspension of painting while a key acts.
//
// Scroll bar 0 is horizontal (positions are column indexes), bar 1 vertical
// (positions are the display position of the top row).
class GridNavigation {
public:
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;
    // Characters typed within this many milliseconds search together.
    static constexpr quint32 kSearchPause = 1000;

    explicit GridNavigation(FernGrid3& grid);

    bool bKeyHandled = false;
    QString sSearchText;
    quint32 lSearchTick = 0;
    bool bRedrawSuspended = false;
    bool bSavedRedraw = false;

    // SetCurrentCell's scrolling steps, once the cell has changed.
    void scrollIntoView();

    qint32 NextRow() const;
    qint32 PrevRow() const;
    qint32 NextCol() const;
    qint32 PrevCol() const;

    void SuspendRedraw(bool bRestore);

    // The grid's key notifications, with the runtime's key codes, shift
    // bits and 8-bit characters. A code set to 0 is taken: it reaches
    // neither the host nor the editor.
    void KeyDown(qint16& KeyCode, qint16 Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16 Shift);

    void setTopRow(qint32 row);
    void EnsureVisible(qint32 lNewRow);

private:
    // The target of a key and what it did along the way.
    struct KeyTarget {
        qint32 row;
        qint32 col;
        bool replace = true;
        bool taken = false;
        bool selectionChanged = false;
    };
    void handleKey(qint16 keyCode, qint16 shift, KeyTarget& target);
    bool rowKey(qint16 keyCode, qint16 shift, KeyTarget& target);
    bool columnKey(qint16 keyCode, KeyTarget& target);
    void shiftHome(KeyTarget& target);
    void shiftEnd(KeyTarget& target);
    // Steps 3 to 6 after a taken key.
    void moveToTarget(KeyTarget& target);
    void typeAhead(qint16 character);
    bool editing() const;

    qint32 scrollValue(int bar) const;
    void setScrollValue(int bar, qint32 value);
    qint32 scrollMin(int bar) const;
    qint32 scrollMax(int bar) const;
    qint32 itemsVisible() const;

    FernGrid3& m_grid;
    // RefreshOrDefer requests counted when the suspension began: more at its
    // end means a refresh was held back meanwhile.
    int m_refreshesAtSuspend = 0;
};

} // namespace kpcontrols
