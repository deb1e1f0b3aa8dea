#include "IPC/IPC_Buffer.h"

#include <gtest/gtest.h>

TEST(IPC_Buffer, ANewMaximumEmptiesTheBufferAndTheSameOneKeepsIt)
{
    IPC_Buffer buffer(16);
    ASSERT_NE(nullptr, buffer.Data());
    EXPECT_EQ(16, buffer.GetMaxSize());
    buffer.SetUsedSize(5);
    buffer.SetMaxSize(16);
    EXPECT_EQ(5, buffer.GetUsedSize());
    buffer.SetMaxSize(32);
    EXPECT_EQ(0, buffer.GetUsedSize());
    EXPECT_EQ(32, buffer.GetMaxSize());
    buffer.SetUsedSize(7);
    buffer.Recycle();
    EXPECT_EQ(0, buffer.GetUsedSize());
    buffer.SetMaxSize(0);
    EXPECT_EQ(nullptr, static_cast<char*>(buffer));

    IPC_Buffer empty;
    EXPECT_EQ(nullptr, empty.Data());
    EXPECT_EQ(0, empty.GetMaxSize());
}
