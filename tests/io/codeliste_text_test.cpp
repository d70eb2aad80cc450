#include "io/codeliste_text.h"

#include <gtest/gtest.h>

namespace pluvik::io {
namespace {

// Runs of three or more become ranges, two in a row stay two codes.
TEST(CodelisteText, BereicheAbDreiAufeinanderfolgendenCodes) {
    EXPECT_EQ(codelisteText(mengeBMit11), "11, 20 bis 29, 92, 99");
    EXPECT_EQ(codelisteText(codes32Und99), "32, 99");
    EXPECT_EQ(codelisteText(Codeliste("t", {5, 1, 2})), "1, 2, 5");
    EXPECT_EQ(codelisteText(Codeliste("t", {1, 2, 3, 7, 8, 9, 10})), "1 bis 3, 7 bis 10");
    EXPECT_EQ(codelisteText(vorsatzCode1), "1");
    EXPECT_EQ(codelisteText(Codeliste("leer", {})), "");
    EXPECT_EQ(codelisteText(zulaessigeCodes),
              "11 bis 16, 19 bis 29, 31, 32, 34, 35, 41 bis 44, 49, 51, 59, 61, 71 bis 74, 79, 81, 82, 91, 92, 99");
}

}  // namespace
}  // namespace pluvik::io
