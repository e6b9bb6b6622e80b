#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    // As the program's "--check" does: the system's texts and ours in the
    // user's language, and no application object.
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
