#include "platform/gdi/FormFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace platform::gdi {

namespace {

// The distribution's package puts them outside the folders fontconfig searches, so
// the process registers them itself.
const char* const kTahomaCompatibleFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

// Kept on the application object, which the program and the control library
// share although each has its own copy of this layer.
const char kInstalledMarker[] = "platformFormFontsInstalled";

bool contains(const QStringList& families, const QString& family)
{
    return families.contains(family, Qt::CaseInsensitive);
}

} // namespace

std::vector<FontSubstitution> formFontSubstitutions(const QStringList& installedFamilies)
{
    // The forms were laid out for these faces; the DejaVu faces (core and
    // extra) are the nearest in width that a Linux desktop ships.
    const struct {
        const char* name;
        const char* substitute;
    } kFaces[] = {
        {"Verdana", "DejaVu Sans"},       {"Tahoma", "DejaVu Sans Condensed"},
        {"MS Sans Serif", "DejaVu Sans"}, {"Microsoft Sans Serif", "DejaVu Sans"},
        {"Arial", "DejaVu Sans"},         {"Courier New", "DejaVu Sans Mono"},
        {"Arial Black", "DejaVu Sans"},
    };
    std::vector<FontSubstitution> out;
    for (const auto& face : kFaces) {
        const QString name = QString::fromLatin1(face.name);
        if (contains(installedFamilies, name))
            continue;
        QString substitute = QString::fromLatin1(face.substitute);
        if (!contains(installedFamilies, substitute))
            substitute = QStringLiteral("DejaVu Sans");
        out.push_back({name, substitute});
    }
    return out;
}

void installFormFonts()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication*>(app) || app->property(kInstalledMarker).toBool())
        return;
    app->setProperty(kInstalledMarker, true);

    if (!contains(QFontDatabase::families(), QStringLiteral("Tahoma")))
        for (const char* file : kTahomaCompatibleFiles)
            if (QFile::exists(QString::fromLatin1(file)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    for (const FontSubstitution& s : formFontSubstitutions(QFontDatabase::families()))
        QFont::insertSubstitution(s.family, s.substitute);
}

} // namespace platform::gdi
