/*
 * Checks that KESTRO_KEYS_HELD decides which keys count as held: unset means none, and letters
 * match in either case.
 */
#include "Platform/Plt_KeyState.h"

#include "tests/Support/Kt_ScopedEnv.h"

#include <gtest/gtest.h>

TEST(Plt_KeyState, OnlyTheKeysTheEnvironmentNamesAreHeldInEitherCase)
{
    {
        Kt::ScopedEnv none("KESTRO_KEYS_HELD", nullptr);
        EXPECT_FALSE(Plt_IsKeyHeld('C'));
    }
    Kt::ScopedEnv held("KESTRO_KEYS_HELD", "pC");
    EXPECT_TRUE(Plt_IsKeyHeld('P'));
    EXPECT_TRUE(Plt_IsKeyHeld('c'));
    EXPECT_FALSE(Plt_IsKeyHeld('E'));
}
