// The watch on the mod's folders, apart from what is read when it settles.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "mod_folder.h"
#include "mod_watch.h"

namespace {

// The folder above a mod folder that went may be a busy one (the home
// folder, /tmp), watched for the mod folder's name alone: other entries
// coming and going there do not count, the name coming back does.
TEST(ModWatch, AFolderWatchedForOneNameCountsThatNameAlone)
{
    ModFolder folder;
    ModWatch watch;
    QSignalSpy settled(&watch, &ModWatch::settled);
    ASSERT_EQ(watch.watch({}, ModWatch::Entry{folder.Root().string(), "mod"}), 1);
    folder.Write("notes.txt", "written");
    folder.MakeFolder("model");
    folder.Write("other/mod", "a file of the name, in another folder");
    QTest::qWait(ModWatch::QuietTime * 3);
    EXPECT_EQ(settled.size(), 0);

    folder.MakeFolder("mod");
    EXPECT_TRUE(QTest::qWaitFor([&] { return settled.size() == 1; }, 5000));
}

} // namespace
