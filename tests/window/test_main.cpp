#include <gtest/gtest.h>

#include <QApplication>

#include "translation.h"

int main(int argc, char *argv[])
{
    // Test discovery runs this too, where nobody has set a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kettrow"));
    // Tests close and destroy their windows one after another: the last one
    // closed must not quit the application, after which every later modal
    // box would return at once, unseen.
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's own texts in the locale's language, from the build tree;
    // a copy run by another user (run_unprivileged.sh), which may not reach
    // the build tree, has the translation beside it.
    if (!LoadTranslation(KETTROW_TRANSLATIONS))
        LoadTranslation(".");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
