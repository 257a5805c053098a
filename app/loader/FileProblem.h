#pragma once

#include <QString>

namespace ostrel {

// What kept the program from making, writing, looking into or removing a
// file or folder of its own: the one concerned and the system's answer (an
// errno value), so that a box can say the true reason and what to do.
struct FileProblem {
    QString path;
    int error = 0;

    bool none() const { return error == 0; }
};

// What the program was doing when the system refused.
enum class FileAction {
    // Making a file in the folder `path`, or the folder itself.
    WriteIn,
    // Reading the names in the folder `path`.
    LookInto,
    // Removing the file `path`.
    Remove,
    // Testing whether a process holds the file `path`.
    TestTheLock,
};

// The system's answer in plain words, as a clause that names the path:
// "there is no space left on the disk that holds /home/ada/.local/state".
QString plainReason(const FileProblem& problem, FileAction action);
// What the user can do about it, as a sentence without its full stop.
QString adviceFor(const FileProblem& problem, FileAction action);

} // namespace ostrel
