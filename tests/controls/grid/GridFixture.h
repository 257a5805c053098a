/*
 * Builds a grid as a host would, runs its property initialisation, and then records every event id
 * and every reported property name so tests can count them afterwards. The recorders are connected
 * after runInitProperties, so nothing raised during initialisation is recorded. A test may set
 * onEvent to act on an event's arguments, and it runs after the id is logged. errorOf turns a
 * thrown platform::RuntimeError into its number and returns 0 when nothing is thrown.
 */
#pragma once

#include "controls/grid/FernGrid3.h"
#include "platform/core/RuntimeError.h"

#include <QStringList>

#include <functional>
#include <set>
#include <vector>

namespace gridtest {

// A new grid as a host makes it, with the events it raises and the
// property changes it reports recorded.
struct GridFixture {
    platform::com::Ref<kpcontrols::FernGrid3> grid{new kpcontrols::FernGrid3};
    std::vector<platform::com::MemberId> events;
    QStringList changes;
    // Optional per-test handler; while it is empty, events are only logged.
    std::function<void(platform::com::MemberId, platform::com::Arguments&)> onEvent;

    GridFixture()
    {
        grid->runInitProperties();
        grid->connectEvents(kpcontrols::FernGrid3::kEventInterfaceId,
                            [this](platform::com::MemberId id, platform::com::Arguments& args) {
                                events.push_back(id);
                                if (onEvent)
                                    onEvent(id, args);
                            });
        grid->connectPropertyChanges([this](const QString& name) { changes << name; });
    }

    kpcontrols::FernGrid3& g() { return *grid; }

    // Counts one event id over everything logged since the test last cleared events.
    int count(platform::com::MemberId event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Column 0's texts in display order.
    QStringList shown(qint32 col = 0)
    {
        QStringList texts;
        // Reads by display position, so the list is what is shown from top to bottom.
        for (qint32 p = 0; p < grid->ItemCount(); ++p)
            texts << grid->CellText(p, col);
        return texts;
    }

    // The display positions of the selected rows.
    std::set<int> selectedRows()
    {
        std::set<int> rows;
        for (int r = 0; r < grid->ItemCount(); ++r)
            if (grid->ItemSelected(r))
                rows.insert(r);
        return rows;
    }

    void addRows(const QStringList& items)
    {
        for (const QString& item : items)
            grid->AddItem(item);
    }
};

inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
    // Only platform::RuntimeError is caught; any other exception leaves errorOf.
    return 0;
}

} // namespace gridtest
