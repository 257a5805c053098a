/*
 * Checks that a thrown RuntimeError carries its number (Overflow is 6) and its description, and
 * that what() gives the description as text.
 */
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

TEST(RuntimeError, CarriesNumberAndDescription)
{
    try {
        throw platform::RuntimeError(platform::RuntimeError::Overflow, QStringLiteral("Overflow"));
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), 6);
        EXPECT_EQ(error.description(), QStringLiteral("Overflow"));
        EXPECT_STREQ(error.what(), "Overflow");
    }
}
