#pragma once

#include "app/editor/modEncryption.h"

#include <QString>

#include <optional>

class QSettings;

namespace ostrel {

// The program's settings: the values the program names as settings, each with
// its built-in value as default. A settings file may override them; the
// program only reads it and never writes it.
class Settings {
public:
    static constexpr const char* kBuiltInCipherKey = "4810365814qorin$5";
    // The keystream is floor(cos(n) * ln(n) * M). With this M every product
    // that the built-in key uses (n = 2..30, 18 and 1162) lies at least 0.03
    // from an integer, so the rounding of cos and ln in one maths library or
    // another cannot move a keystream value, and files read back everywhere.
    static constexpr double kBuiltInCipherMultiplier = 1013.7;
    // The maker's web server; every web address of the program is this
    // followed by a fixed path that begins with "/".
    static constexpr const char* kBuiltInWebSiteAddress = "https://www.ostrel.example";

    // Setting names in the settings file.
    static constexpr const char* kCipherKeyName = "ProjectFile/CipherKey";
    static constexpr const char* kCipherMultiplierName = "ProjectFile/CipherMultiplier";
    static constexpr const char* kWebSiteAddressName = "Web/SiteAddress";

    // The built-in values.
    Settings();
    // The built-in values with the overrides that the settings hold. A cipher
    // key or multiplier that cannot drive the cipher is ignored as a pair, so
    // files stay readable; a web address counts only as an absolute http or
    // https address with a host and neither query nor fragment (its trailing
    // "/" dropped), as the program appends its paths to it and hands the
    // result to the browser.
    explicit Settings(const QSettings& overrides);

    // The program's own settings file in the user's configuration folder.
    static Settings loadForUser();
    // An INI file at the given path; a missing file gives the built-in values.
    static Settings loadFromFile(const QString& path);

    QString cipherKey() const { return m_cipherKey; }
    double cipherMultiplier() const { return m_cipherMultiplier; }
    modEncryption::CipherKey projectCipher() const;
    QString webSiteAddress() const { return m_webSiteAddress; }

    // The address as the program uses it, or nothing when it does not count.
    static std::optional<QString> usableWebSiteAddress(const QString& address);

private:
    QString m_cipherKey;
    double m_cipherMultiplier;
    QString m_webSiteAddress;
};

} // namespace ostrel
