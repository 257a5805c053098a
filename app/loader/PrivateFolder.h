#pragma once

#include "app/loader/FileProblem.h"

#include <QString>

namespace ostrel {

// Makes the folder `path` and every folder missing on the way to it, each
// readable, writable and searchable by its owner alone whatever the user's
// file mask, as a folder of a user's own state must be. A folder that
// exists already is used as it stands. What kept it from being made, none
// when it stands.
FileProblem makePrivateFolder(const QString& path);

} // namespace ostrel
