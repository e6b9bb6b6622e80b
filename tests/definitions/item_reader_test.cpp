/*
 * Checks the item reader by feeding item files through the shared ReaderTest fixture. Each row
 * gives a case name, the files to write, the expected dump of the tables and, where reading should
 * stop, the error message. ReadAndCompare does the reading and comparing for every row. A last
 * test looks at the reader's currentIndex on its own.
 */
#include "definitions.h"
#include "mod_folder.h"
#include "reader_case.h"

#include <gtest/gtest.h>

namespace {

// Values are kept byte for byte, spaces and later "=" included. "editor=" marks a row when its
// value starts with "0", so "05" marks and " 0" or an empty value does not, and row 6's later
// "editor=1" takes its mark away; rows left with nothing do not appear in the dump. Ids may be
// hexadecimal or signed. 2000 is the last row, so 2001 selects none. "id=7 " stops reading,
// leaving items_z unread and currentIndex at 1.
const ReaderCase itemCases[] = {
    {"AllFiveKeys",
     {{"sys/items.inf", "id=5\nname=Stone\nicon=gfx\\stone.bmp\ninfo=Just a stone\neditor=0\n"}},
     "item 5: name=\"Stone\" icon=\"gfx\\stone.bmp\" info=\"Just a stone\" marked=1\n"
     "currentIndex 0\n"},
    {"ValuesKeptUntrimmed",
     {{"sys/items.inf", "id= 7\nname= Stone \ninfo=a=b= \n"}},
     "item 7: name=\" Stone \" icon=\"\" info=\"a=b= \" marked=0\ncurrentIndex 0\n"},
    {"KeysAreExactAndCaseSensitive",
     {{"sys/items.inf", "id=1\nname=Kept\nName=x\nname =x\n name=x\nNAME=x\nname\nID=2\n"}},
     "item 1: name=\"Kept\" icon=\"\" info=\"\" marked=0\ncurrentIndex 0\n"},
    {"EditorMarkFromTheFirstCharacter",
     {{"sys/items.inf", "id=1\neditor=0\nid=2\neditor=05\nid=3\neditor=1\nid=4\neditor=\n"
                        "id=5\neditor= 0\nid=6\neditor=0\neditor=1\n"}},
     "item 1: name=\"\" icon=\"\" info=\"\" marked=1\n"
     "item 2: name=\"\" icon=\"\" info=\"\" marked=1\n"
     "currentIndex 0\n"},
    {"LinesBeforeTheFirstIdWriteRowZero",
     {{"sys/items.inf", "name=Orphan\nid=1\nname=One\n"}},
     "item 0: name=\"Orphan\" icon=\"\" info=\"\" marked=0\n"
     "item 1: name=\"One\" icon=\"\" info=\"\" marked=0\ncurrentIndex 0\n"},
    {"IdTwiceOverwritesOnlyTheFieldsItNames",
     {{"sys/items.inf", "id=4\nname=Old\ninfo=Kept\nid=9\nname=Nine\nid=4\nname=New\n"}},
     "item 4: name=\"New\" icon=\"\" info=\"Kept\" marked=0\n"
     "item 9: name=\"Nine\" icon=\"\" info=\"\" marked=0\ncurrentIndex 0\n"},
    {"LaterFileWinsAndTheRowCarriesOver",
     {{"sys/items.inf", "id=5\nname=First\nicon=first.bmp\n"},
      {"sys/items_b.inf", "info=continues row 5\nid=5\nname=Second\n"}},
     "item 5: name=\"Second\" icon=\"first.bmp\" info=\"continues row 5\" marked=0\n"
     "currentIndex 0\n"},
    {"HexadecimalAndSignedIds",
     {{"sys/items.inf", "id=$A\nname=Ten\nid=+0x14\nname=Twenty\n"}},
     "item 10: name=\"Ten\" icon=\"\" info=\"\" marked=0\n"
     "item 20: name=\"Twenty\" icon=\"\" info=\"\" marked=0\ncurrentIndex 0\n"},
    {"IdOutsideTheTableSelectsNoRow",
     {{"sys/items.inf", "id=1\nname=One\nid=3000\nname=Big\ninfo=x\nid=-1\nname=Neg\neditor=0\n"
                        "id=2\nname=Two\nid=2000\nname=Last\nid=2001\nname=Past\n"}},
     "item 1: name=\"One\" icon=\"\" info=\"\" marked=0\n"
     "item 2: name=\"Two\" icon=\"\" info=\"\" marked=0\n"
     "item 2000: name=\"Last\" icon=\"\" info=\"\" marked=0\ncurrentIndex 0\n"},
    {"BadIdStopsReadingAndKeepsEarlierRows",
     {{"sys/items.inf", "id=1\nname=One\nid=7 \nname=Seven\n"},
      {"sys/items_z.inf", "id=3\nname=Three\n"}},
     "item 1: name=\"One\" icon=\"\" info=\"\" marked=0\ncurrentIndex 1\n",
     "'7 ' is not a valid integer value"},
    {"EmptyIdIsAnError",
     {{"sys/items.inf", "id=\n"}},
     "currentIndex 0\n",
     "'' is not a valid integer value"},
    {"WindowsBytesAndLineEnds",
     {{"sys/items.inf", "id=3\r\nname=\xCA\xE0\xEC\xE5\xED\xFC\r\ninfo=\x98\r\n\x1a"
                        "id=4\r\n"}},
     "item 3: name=\"\xCA\xE0\xEC\xE5\xED\xFC\" icon=\"\" info=\"\x98\" marked=0\n"
     "currentIndex 0\n"},
};

// Only gives the shared fixture a suite name of its own.
class ItemReader : public ReaderTest {};

// The dump's currentIndex is the combination count, as no combination file
// exists; the item reader's own currentIndex shows only when it stops early.
TEST_P(ItemReader, FillsTheItemTable)
{
    ReadAndCompare();
}

INSTANTIATE_TEST_SUITE_P(Table, ItemReader, testing::ValuesIn(itemCases), ReaderTest::Name);

TEST(ItemReaderState, CurrentIndexIsTheLastIdRead)
{
    ResetDefinitions();
    ModFolder mod;
    mod.Write("sys/items.inf", "id=12\nname=x\nid=40\n");
    ReadItemFiles();
    // The last id read, 40, becomes currentIndex even though no line after it sets a field.
    EXPECT_EQ(currentIndex, 40);
}

} // namespace
