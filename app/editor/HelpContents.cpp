#include "app/editor/HelpContents.h"

#include "app/editor/ApplicationTitle.h"
#include "platform/services/Services.h"

namespace ostrel::HelpContents {

void open()
{
    if (platform::openHelp(QString::fromLatin1(kHelpFile)))
        return;
    platform::messageBox(QStringLiteral("The help file %1 could not be opened.").arg(QLatin1String(kHelpFile)),
                         platform::MessageButtons::Ok, platform::MessageIcon::None, kApplicationTitle);
}

} // namespace ostrel::HelpContents
