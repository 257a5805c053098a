#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Widget tests need an application object; the offscreen platform keeps them
// away from any real display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // What the program keeps for the user between its starts goes to a
    // folder of this run's own, never into the user's.
    const QTemporaryDir stateFolder;
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
