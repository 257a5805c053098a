/*
 * Checks how Settings gets its project cipher key, cipher multiplier and web site address. It uses
 * built-in values when nothing is read, takes values from an INI file's ProjectFile and Web groups
 * when they are usable, and falls back to the built-in value when one is not. The fixture writes
 * each INI text into a temporary directory and returns the path for Settings::loadFromFile.
 */
#include "app/editor/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ostrel::Settings;

class SettingsFile : public ::testing::Test {
protected:
    QString write(const QByteArray& ini)
    {
        const QString path = m_dir.filePath("ostrel.ini");
        QFile f(path);
        // Truncate lets the loop tests rewrite the same file for every case without leftovers from
        // the previous one.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(SettingsFile, BuiltInValuesByDefault)
{
    // A missing file gives the same values as the default constructor, so its absence is not an
    // error.
    for (const Settings& s : {Settings(), Settings::loadFromFile(m_dir.filePath("absent.ini"))}) {
        EXPECT_EQ(s.cipherKey(), QStringLiteral("4810365814qorin$5"));
        EXPECT_EQ(s.cipherMultiplier(), Settings::kBuiltInCipherMultiplier);
        EXPECT_EQ(s.webSiteAddress(), QStringLiteral("https://www.ostrel.example"));
        EXPECT_EQ(s.projectCipher().key, QByteArray("4810365814qorin$5"));
    }
}

TEST_F(SettingsFile, OverridesFromTheFile)
{
    const Settings s = Settings::loadFromFile(write("[ProjectFile]\nCipherKey=otherKey42\nCipherMultiplier=997.3\n"
                                                    "[Web]\nSiteAddress=http://robots.example\n"));
    EXPECT_EQ(s.cipherKey(), QStringLiteral("otherKey42"));
    EXPECT_EQ(s.cipherMultiplier(), 997.3);
    EXPECT_EQ(s.webSiteAddress(), QStringLiteral("http://robots.example"));
}

TEST_F(SettingsFile, UnusableOverridesFallBackToBuiltIns)
{
    struct Case {
        const char* name;
        QByteArray ini;
    };
    // Each case spoils one setting and leaves the others absent, so all three must come out as the
    // built-ins.
    const Case cases[] = {
        {"empty key", "[ProjectFile]\nCipherKey=\n"},
        {"multiplier that zeroes the shift divisor", "[ProjectFile]\nCipherMultiplier=0\n"},
        {"multiplier not a number", "[ProjectFile]\nCipherMultiplier=abc\n"},
        {"empty web address", "[Web]\nSiteAddress=\"  \"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings s = Settings::loadFromFile(write(c.ini));
        EXPECT_EQ(s.cipherKey(), QStringLiteral("4810365814qorin$5"));
        EXPECT_EQ(s.cipherMultiplier(), Settings::kBuiltInCipherMultiplier);
        EXPECT_EQ(s.webSiteAddress(), QString::fromLatin1(Settings::kBuiltInWebSiteAddress));
    }
}

TEST_F(SettingsFile, AWebAddressCountsOnlyAsAnHttpOrHttpsSite)
{
    struct Case {
        const char* given;
        const char* used; // null: the built-in address
    };
    // Only http or https, in any letter case and with a host, is taken, and trailing slashes are
    // dropped. A query, a fragment or a space makes the whole value fall back.
    const Case cases[] = {
        {"http://robots.example", "http://robots.example"},
        {"https://robots.example/", "https://robots.example"},
        {"HTTPS://robots.example:8443/marlo//", "HTTPS://robots.example:8443/marlo"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://robots.example", nullptr},
        {"robots.example", nullptr},
        {"http://", nullptr},
        {"http://robots.example/?page_id=1", nullptr},
        {"http://robots.example/#top", nullptr},
        {"http://robots example", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const Settings s =
            Settings::loadFromFile(write(QByteArray("[Web]\nSiteAddress=\"") + c.given + "\"\n"));
        EXPECT_EQ(s.webSiteAddress(),
                  QString::fromLatin1(c.used ? c.used : Settings::kBuiltInWebSiteAddress));
    }
}

} // namespace
