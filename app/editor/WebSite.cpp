#include "app/editor/WebSite.h"

#include "app/editor/ApplicationTitle.h"
#include "app/editor/Settings.h"
#include "platform/services/Services.h"

namespace ostrel::WebSite {

QString address(const Settings& settings, const char* path)
{
    return settings.webSiteAddress() + QString::fromLatin1(path);
}

void open(const Settings& settings, const char* path)
{
    const QString page = address(settings, path);
    if (platform::openUrl(page))
        return;
    // The whole address, so that the user can open the page another way.
    platform::messageBox(QStringLiteral("The web page %1 could not be opened.").arg(page),
                         platform::MessageButtons::Ok, platform::MessageIcon::None, kApplicationTitle);
}

} // namespace ostrel::WebSite
