#pragma once

#include "app/loader/FileProblem.h"
#include "app/loader/FirmwareUpdateRecord.h"

#include <QString>

namespace ostrel::updateRecordTexts {

// What the user is told of the firmware update's record on disk: each text
// names the folder or file concerned, the reason the system gave and what
// to do about it.

// No firmware page was written: the update could not be recorded in the
// record's folder `folder`.
QString refused(const QString& folder, const FileProblem& problem);

// An update was cut off and its record could not be written again into
// `folder`; `standing` is what still stands there, and `recordPath` the
// record's own path, which the user may create by hand.
QString cutNotRecorded(bool byTheClose, const QString& folder, const FileProblem& problem,
                       const FirmwareUpdateRecord::Standing& standing, const QString& recordPath);

// An update ended whole, but left standing what it should have removed.
QString leftBehind(const FirmwareUpdateRecord::LeftBehind& left);

} // namespace ostrel::updateRecordTexts
