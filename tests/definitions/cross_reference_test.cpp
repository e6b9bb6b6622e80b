/*
 * Builds a CrossReference from combinations set up with the Combination helper and checks
 * producers and consumers per item id. Each list follows combination order, with one entry per
 * combination even when an item appears twice. A consumer's stay flag is true only when every
 * requirement of that item in the combination stays. Products always carry false. Only positions
 * from 1, read combinations and item ids from 1 to MaxItemId are indexed.
 */
#include <gtest/gtest.h>

#include "combinations.h"
#include "cross_reference.h"
#include "definitions.h"

namespace {

class CrossReferenceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDefinitions(); }
};

TEST_F(CrossReferenceTest, ListsProducersAndConsumersInOrderOncePerCombination)
{
    // Combination takes products, then requirements, each as {position, item id, optional stay},
    // and returns the combination's index.
    const int axe = Combination({{1, 7}}, {{1, 5}, {2, 6, 1}});
    // Item 5 is required once with stay and once without, which gives one entry with stay false.
    const int twice = Combination({{1, 5}, {3, 5}}, {{1, 5, 1}, {2, 5}}); // 5 twice of each kind
    const int stays = Combination({{2, 8}}, {{4, 5, 1}, {9, 5, 1}});      // every 5 stays
    const int undefined = Combination({}, {{1, 1999}});                   // no item file names it

    const CrossReference reference = CrossReference::Build();
    EXPECT_EQ(reference.producers(5), (std::vector<CombinationUse>{{twice, false}}));
    EXPECT_EQ(reference.consumers(5),
              (std::vector<CombinationUse>{{axe, false}, {twice, false}, {stays, true}}));
    EXPECT_EQ(reference.consumers(6), (std::vector<CombinationUse>{{axe, true}}));
    EXPECT_EQ(reference.producers(7), (std::vector<CombinationUse>{{axe, false}}));
    EXPECT_EQ(reference.producers(8), (std::vector<CombinationUse>{{stays, false}}));
    EXPECT_EQ(reference.consumers(1999), (std::vector<CombinationUse>{{undefined, false}}));
    EXPECT_TRUE(reference.producers(6).empty());
    EXPECT_TRUE(reference.consumers(7).empty());
}

// A product's ",stay" means nothing: only requirements are kept.
TEST_F(CrossReferenceTest, ProductsNeverStay)
{
    const int n = Combination({{1, 4, 1}}, {});
    EXPECT_EQ(CrossReference::Build().producers(4), (std::vector<CombinationUse>{{n, false}}));
}

TEST_F(CrossReferenceTest, OnlyShownPositionsOfReadCombinationsAreIndexed)
{
    // Slot 0, position 0, ids 0, -1 and MaxItemId + 1, and the slot after currentIndex must all be
    // left out, leaving only "shown".
    combiTable[0].req[1].id = 5;     // before the first combination
    Combination({{0, 5}}, {{0, 5}}); // position 0 is never shown
    const int shown = Combination({}, {{9, 5}});
    Combination({{1, 0}, {2, -1}, {3, MaxItemId + 1}}, {{1, MaxItemId + 1}});
    combiTable[currentIndex + 1].req[1].id = 5; // not read: past currentIndex

    const CrossReference reference = CrossReference::Build();
    EXPECT_EQ(reference.consumers(5), (std::vector<CombinationUse>{{shown, false}}));
    EXPECT_TRUE(reference.producers(5).empty());
    for (int32_t outside : {0, -1, MaxItemId + 1}) {
        EXPECT_TRUE(reference.producers(outside).empty()) << outside;
        EXPECT_TRUE(reference.consumers(outside).empty()) << outside;
    }
}

} // namespace
