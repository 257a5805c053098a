#include "app/editor/HelpContents.h"

#include "app/editor/ApplicationTitle.h"
#include "platform/services/Services.h"

#include <QDir>

namespace ostrel::HelpContents {

void open()
{
    const QString helpFile = QString::fromLatin1(kHelpFile);
    if (platform::openHelp(helpFile))
        return;
    // The whole path, so that the user can see where the file was looked for.
    platform::messageBox(QStringLiteral("The help file %1 could not be opened.")
                             .arg(QDir::toNativeSeparators(platform::helpFilePath(helpFile))),
                         platform::MessageButtons::Ok, platform::MessageIcon::None, kApplicationTitle);
}

} // namespace ostrel::HelpContents
