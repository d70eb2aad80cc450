/*
 * Fills a KurzeListe<int, 3> to its capacity and shows that one more dazu throws std::length_error
 * and leaves the size at 3.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "rules/kurze_liste.h"

namespace pluvik {
namespace {

TEST(KurzeListe, VollIstVoll) {
    KurzeListe<int, 3> liste{7, 8};
    liste.dazu(9);
    EXPECT_EQ(std::vector<int>(liste.begin(), liste.end()), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(liste.front(), 7);
    EXPECT_THROW(liste.dazu(10), std::length_error);
    EXPECT_EQ(liste.size(), 3u);
}

}  // namespace
}  // namespace pluvik
