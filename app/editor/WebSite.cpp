#include "app/editor/WebSite.h"

#include "app/editor/Settings.h"
#include "platform/services/Services.h"

namespace ostrel::WebSite {

QString address(const Settings& settings, const char* path)
{
    return settings.webSiteAddress() + QString::fromLatin1(path);
}

void open(const Settings& settings, const char* path)
{
    platform::openUrl(address(settings, path));
}

} // namespace ostrel::WebSite
