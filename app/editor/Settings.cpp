/*
 * Starts from the built-in values, then takes the overrides from a QSettings source that pass the
 * checks. The cipher key and multiplier are taken only together, and only when the key encodes to
 * Windows-1252 and the pair passes modEncryption::isUsableKey. The web address is taken only in
 * the form usableWebSiteAddress returns. Both loaders open an INI source and hand it to that
 * constructor.
 */
#include "app/editor/Settings.h"

#include "platform/core/Windows1252.h"

#include <QSettings>
#include <QUrl>

namespace ostrel {

namespace {
modEncryption::CipherKey cipherFrom(const QString& key, double multiplier)
{
    return {platform::windows1252::encode(key), multiplier};
}
} // namespace

Settings::Settings()
    : m_cipherKey(QString::fromLatin1(kBuiltInCipherKey)),
      m_cipherMultiplier(kBuiltInCipherMultiplier),
      m_webSiteAddress(QString::fromLatin1(kBuiltInWebSiteAddress))
{
}

Settings::Settings(const QSettings& overrides) : Settings()
{
    // A missing key defaults to the current one, so a file that sets only the multiplier is still
    // checked as a pair with the built-in key.
    const QString key = overrides.value(kCipherKeyName, m_cipherKey).toString();
    bool multiplierOk = true;
    const double multiplier =
        overrides.value(kCipherMultiplierName, m_cipherMultiplier).toDouble(&multiplierOk);
    if (multiplierOk && platform::windows1252::isRepresentable(key) && modEncryption::isUsableKey(cipherFrom(key, multiplier))) {
        m_cipherKey = key;
        m_cipherMultiplier = multiplier;
    }

    // With no default, a missing address reads as empty; it has no http scheme, so the built-in
    // address stays.
    const QString address = overrides.value(kWebSiteAddressName).toString().trimmed();
    if (const std::optional<QString> usable = usableWebSiteAddress(address))
        m_webSiteAddress = *usable;
}

std::optional<QString> Settings::usableWebSiteAddress(const QString& address)
{
    QString site = address;
    while (site.endsWith(u'/'))
        site.chop(1);
    const QUrl url(site, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty() ||
        url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return site;
}

Settings Settings::loadForUser()
{
    const QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ostrel"),
                         QStringLiteral("Ostrel4"));
    return Settings(file);
}

Settings Settings::loadFromFile(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    return Settings(file);
}

modEncryption::CipherKey Settings::projectCipher() const
{
    return cipherFrom(m_cipherKey, m_cipherMultiplier);
}

} // namespace ostrel
