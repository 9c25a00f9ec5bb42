/*
 * Checks random removal of one element from a list and random subsets that share their elements
 * with the source. The fixture reseeds the shared generator before a test, so its draws repeat.
 * Loops run often enough that each possible outcome should appear, and the collected outcomes are
 * compared with the full set.
 */
#include "src/util/randomness_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/random.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

class RandomnessUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::random::seed(99); }
};

TEST_F(RandomnessUtilsTest, GetAndRemoveRandomElementFromList) {
    std::set<int> picked;
    // The list is rebuilt on each run because the call shrinks it. With four equally likely
    // elements, 200 runs leave practically no chance of missing one.
    for (int run = 0; run < 200; ++run) {
        std::vector<int> list = {10, 20, 30, 40};
        const int element = RandomnessUtils::GetAndRemoveRandomElementFromList(list);
        picked.insert(element);
        // The others keep their order.
        std::vector<int> expected = {10, 20, 30, 40};
        // The values are distinct, so erasing by value removes exactly the picked element.
        std::erase(expected, element);
        ASSERT_EQ(list, expected);
    }
    EXPECT_THAT(picked, ElementsAre(10, 20, 30, 40));

    std::vector<int> empty;
    EXPECT_THAT([&] { RandomnessUtils::GetAndRemoveRandomElementFromList(empty); },
                ThrowsMessage<std::out_of_range>(HasSubstr("list of 0 elements")));
}

TEST_F(RandomnessUtilsTest, CreateRandomShallowSubsetOfSetSizes) {
    const std::vector<int> source = {5, 6, 7};
    for (int run = 0; run < 20; ++run) {
        // A full-size subset is a copy in source order, never a shuffle.
        EXPECT_THAT(RandomnessUtils::CreateRandomShallowSubsetOfSet(source, 3),
                    ElementsAre(5, 6, 7));
    }
    EXPECT_TRUE(RandomnessUtils::CreateRandomShallowSubsetOfSet(source, 0).empty());
    // Asking for more than the source holds is an error, not a shorter result.
    EXPECT_THAT([&] { RandomnessUtils::CreateRandomShallowSubsetOfSet(source, 4); },
                ThrowsMessage<std::invalid_argument>(
                    ::testing::StrEq("subsetSize=4 but sourceSet only has 3 elements!")));
    EXPECT_THAT([&] { RandomnessUtils::CreateRandomShallowSubsetOfSet(source, -1); },
                ThrowsMessage<std::invalid_argument>(HasSubstr("subsetSize must be >= 0")));
}

TEST_F(RandomnessUtilsTest, CreateRandomShallowSubsetOfSetSharesDistinctElements) {
    std::vector<std::shared_ptr<int>> source;
    // Element i holds the value i, so a drawn element tells its own index in the source.
    for (int i = 0; i < 6; ++i) source.push_back(std::make_shared<int>(i));
    // Copies the pointers, not the ints, so the comparison at the end shows that the source was
    // neither reordered nor shortened.
    const std::vector<std::shared_ptr<int>> before = source;

    std::set<std::vector<int>> orders;
    // There are 6 * 5 * 4 = 120 ordered choices. In 2000 runs each is expected about 17 times, so
    // a missing one points to a biased draw.
    for (int run = 0; run < 2000; ++run) {
        const auto subset = RandomnessUtils::CreateRandomShallowSubsetOfSet(source, 3);
        ASSERT_EQ(subset.size(), 3u);
        std::vector<int> order;
        for (const auto& element : subset) {
            // The very objects of the source, not copies of them.
            ASSERT_EQ(element, source[static_cast<std::size_t>(*element)]);
            order.push_back(*element);
        }
        ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 3u);
        orders.insert(order);
    }
    EXPECT_EQ(source, before);
    EXPECT_EQ(orders.size(), 120u);  // every ordered choice of 3 out of 6 shows up
}

}  // namespace
