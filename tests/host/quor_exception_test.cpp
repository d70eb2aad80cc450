/*
 * Checks that QuorException keeps its code and its message bytes, also one above 127, and that a
 * handler for std::exception catches it and reads the same message.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "quor/exception/quor_exception.h"

namespace {

TEST(HostException, WhatGibtMeldungUndCodeBleibt) {
    const quor::exception::QuorException e(4711, "Falsches Format \xC4");
    EXPECT_STREQ(e.what(), "Falsches Format \xC4");
    EXPECT_EQ(e.getFehlercode(), 4711);
}

TEST(HostException, FangbarAlsStdException) {
    try {
        throw quor::exception::QuorException(-1, "weg");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "weg");
        return;
    }
    FAIL() << "not caught as std::exception";
}

}  // namespace
