#include <clocale>

#include <gtest/gtest.h>

#include "translation.h"

int main(int argc, char *argv[])
{
    // As the program's "--check" does: the system's texts and ours in the
    // user's language (ours from the build tree), and no application object.
    std::setlocale(LC_ALL, "");
    LoadTranslation(KETTROW_TRANSLATIONS);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
