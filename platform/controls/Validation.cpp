/*
 * Runs a box's validation handler through the forms event dispatch and, when it cancels, moves the
 * focus back to the box while a file-wide flag is raised.
 */
#include "platform/controls/Validation.h"

#include "platform/forms/EventDispatch.h"

#include <QWidget>

namespace platform {

namespace {
bool g_restoring = false;
}

bool Validation::cancelled(const std::function<void(bool& cancel)>& handler, QWidget& box)
{
    // While that flag is up, a handler reached by the returning focus is skipped.
    if (!handler || g_restoring)
        return false;
    bool cancel = false;
    forms::runEventHandler(&box, [&] { handler(cancel); });
    if (cancel) {
        g_restoring = true;
        box.setFocus(Qt::OtherFocusReason);
        g_restoring = false;
    }
    return cancel;
}

bool Validation::restoringFocus()
{
    return g_restoring;
}

} // namespace platform
