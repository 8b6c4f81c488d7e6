// Values handed from one thread to another: all of them, in order, each left
// where it was put while the user may still point to it, the chunks used
// again, and either side able to give up without the other waiting forever.

#include "foundation/HandOff.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(HandOff, EveryValueArrivesInOrderAndStaysWhileTheUserMayPointToIt)
{
    for (const std::size_t chunk : {1, 2, 7, 256}) {
        SCOPED_TRACE(chunk);
        constexpr int Count = 20000;
        HandOff<std::string> values(chunk);
        std::thread maker([&values] {
            const std::string *before = nullptr;
            for (int i = 0; i < Count; ++i) {
                // The maker may read what it put last, as the list reader does.
                if (before) {
                    ASSERT_EQ(*before, std::to_string(i - 1));
                }
                before = values.put(std::to_string(i));
                ASSERT_NE(before, nullptr);
            }
            values.close();
        });
        std::vector<const std::string *> seen;
        int taken = 0;
        bool inOrder = true, kept = true;
        while (const std::string *v = values.next()) {
            inOrder = inOrder && *v == std::to_string(taken);
            seen.push_back(v);
            // Every value of the last chunk taken is still as it was put.
            const std::size_t back = std::min<std::size_t>(chunk, seen.size());
            for (std::size_t k = 1; k <= back; ++k)
                kept = kept && *seen[seen.size() - k] == std::to_string(taken + 1 - static_cast<int>(k));
            ++taken;
        }
        maker.join();
        EXPECT_EQ(taken, Count);
        EXPECT_TRUE(inOrder);
        EXPECT_TRUE(kept);
    }
}

TEST(HandOff, ChunksTheUserIsDoneWithAreFilledAgain)
{
    HandOff<int> values(2);
    const int *first = values.put(1);
    values.put(2);
    EXPECT_EQ(*values.next(), 1);
    EXPECT_EQ(*values.next(), 2);
    values.put(3);
    values.put(4);
    EXPECT_EQ(*values.next(), 3);
    EXPECT_EQ(*values.next(), 4);
    values.put(5);
    values.put(6);
    // Taking 5 finishes with the chunk of 3 and 4: the one of 1 and 2 is free.
    EXPECT_EQ(*values.next(), 5);
    values.put(7);
    values.put(8);
    EXPECT_EQ(*values.next(), 6);
    const int *ninth = values.put(9);
    EXPECT_EQ(ninth, first);
    values.close();
    std::vector<int> rest;
    while (const int *v = values.next())
        rest.push_back(*v);
    EXPECT_EQ(rest, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(values.next(), nullptr);
}

TEST(HandOff, AnEmptyHandOffEndsAtOnce)
{
    HandOff<int> values;
    values.close();
    EXPECT_EQ(values.next(), nullptr);
}

// A maker that fails: the user, waiting or not, hears of it instead of taking
// what came before as the whole list.
TEST(HandOff, TheMakersFailureReachesTheUser)
{
    HandOff<int> values(2);
    bool cancelled = false;
    int taken = 0;
    std::thread user([&] {
        try {
            while (values.next())
                ++taken;
        } catch (const HandOffCancelled &) {
            cancelled = true;
        }
    });
    values.put(1);
    values.put(2);
    values.put(3);
    values.cancel();
    user.join();
    EXPECT_TRUE(cancelled);
    EXPECT_LE(taken, 2);
}

TEST(HandOff, AUserThatStopsStopsTheMaker)
{
    HandOff<int> values(4);
    EXPECT_NE(values.put(1), nullptr);
    EXPECT_FALSE(values.stopped());
    values.stop();
    EXPECT_TRUE(values.stopped());
    EXPECT_EQ(values.put(2), nullptr);
}

} // namespace
