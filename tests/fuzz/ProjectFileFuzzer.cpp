// The fuzz target for the project-file reader, built with clang's libFuzzer
// by scripts/fuzz.sh. Every input goes through File > Open.
#include "tests/fuzz/ProjectFileOpen.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
ostrel::fuzz::ProjectFileOpener* opener = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    opener = new ostrel::fuzz::ProjectFileOpener;
    // Runs before the application's destructor: the model goes first.
    std::atexit([] { delete opener; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    opener->open(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
