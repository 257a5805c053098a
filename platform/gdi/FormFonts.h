#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::gdi {

// A face the forms ask for and the installed face drawn in its place.
struct FontSubstitution {
    QString family;
    QString substitute;
};

// What the forms' faces are drawn with, given the families installed: a face
// that is installed needs nothing; any other goes to the DejaVu face nearest
// in width, or to DejaVu Sans when that one is missing too.
std::vector<FontSubstitution> formFontSubstitutions(const QStringList& installedFamilies);

// Makes the faces the forms and the controls ask for drawable in this
// process: registers the free face with Tahoma's metrics where the
// distribution installed it, then substitutes whatever is still missing.
// Every host and the control library call it; only the first call in an
// application does anything, whichever copy of this layer makes it.
void installFormFonts();

} // namespace platform::gdi
