#include <gtest/gtest.h>

#include "gemeinsam/zeichen.h"

namespace {

using pluvik::gemeinsam::istZiffer;

// Every byte, those above 127 included (negative as char): only '0' to '9' are digits.
TEST(GemeinsamZeichen, NurNullBisNeunSindZiffern) {
    int ziffern = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const bool erwartet = byte >= '0' && byte <= '9';
        EXPECT_EQ(istZiffer(static_cast<char>(byte)), erwartet) << byte;
        ziffern += istZiffer(static_cast<char>(byte)) ? 1 : 0;
    }
    EXPECT_EQ(ziffern, 10);
    static_assert(istZiffer('0') && istZiffer('9') && !istZiffer('/') && !istZiffer(':'));
}

}  // namespace
