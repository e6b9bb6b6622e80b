#include <clocale>

#include <gtest/gtest.h>

#include "translation.h"

int main(int argc, char *argv[])
{
    // As the program's "--check" does: the system's texts and ours in the
    // user's language (ours from the build tree), and no application object.
    std::setlocale(LC_ALL, "");
    // A copy run by another user (run_unprivileged.sh) may not reach the
    // build tree: it has the translation beside it.
    if (!LoadTranslation(KETTROW_TRANSLATIONS))
        LoadTranslation(".");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
