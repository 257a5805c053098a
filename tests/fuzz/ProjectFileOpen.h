#pragma once

#include <QByteArray>
#include <memory>

namespace ostrel::fuzz {

// File > Open of a complete model with every platform service faked, fed
// with bytes as a user choosing a file would feed it. One instance serves
// many inputs: an Open that succeeds resets the model first and one that
// fails changes nothing, so no input depends on the ones before it.
class ProjectFileOpener {
public:
    ProjectFileOpener();
    ~ProjectFileOpener();

    // The first byte of `input` chooses how the rest is used: even, as the
    // file's bytes; odd, as the plain project text, which is checksummed and
    // enciphered first so that the tables and the tree rebuild behind the
    // checksum see random input too. True when the project opened.
    bool open(const QByteArray& input);

    // The input that hands `fileBytes` to Open as they are.
    static QByteArray asFile(const QByteArray& fileBytes) { return QByteArray(1, '\0') + fileBytes; }
    // The input that hands the plain text `plain` to Open, checksummed and
    // enciphered.
    static QByteArray asPlainText(const QByteArray& plain) { return QByteArray(1, '\1') + plain; }

private:
    struct Model;
    std::unique_ptr<Model> m;
};

} // namespace ostrel::fuzz
