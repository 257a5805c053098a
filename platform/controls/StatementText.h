#pragma once

#include <QString>

namespace platform {

// True when the SQL text holds more than one statement: a ";" outside quoted
// texts, quoted names and comments, followed by anything but blanks, comments
// and further ";". A PostgreSQL connection runs every statement of such a
// text, so a read-only cursor must refuse it before it reaches the server.
bool holdsSecondStatement(const QString& sql);

} // namespace platform
