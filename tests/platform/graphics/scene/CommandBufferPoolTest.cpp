// Each runtime reuses its own command buffers: a second runtime, beside the first or after it, never
// gets the first one's, and a buffer given back to the wrong runtime is refused.
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/CommandBuffer.h"
#include "platform/graphics/scene/CommandBufferPool.h"

using engine::CommandBuffer;
using engine::CommandBufferPool;
using engine::Runtime;

TEST(CommandBufferPool, SideBySideEachRuntimeReusesOnlyItsOwnBuffers) {
    Runtime a;
    CommandBuffer* fromA = CommandBufferPool::Get("A");
    fromA->SetGlobalFloat(1, 2.0f);
    CommandBufferPool::Release(fromA);
    EXPECT_EQ(CommandBufferPool::FreeCount(), 1u);

    Runtime b; // current now
    EXPECT_EQ(CommandBufferPool::FreeCount(), 0u);
    CommandBuffer* fromB = CommandBufferPool::Get("B");
    EXPECT_NE(fromB, fromA);
    EXPECT_THROW(CommandBufferPool::Release(fromA), engine::UsageError) << "a's buffer would dangle in b";
    CommandBuffer stray;
    EXPECT_THROW(CommandBufferPool::Release(&stray), engine::UsageError);
    CommandBufferPool::Release(fromB);
    CommandBufferPool::Release(fromB); // twice is ignored
    EXPECT_EQ(CommandBufferPool::FreeCount(), 1u);

    Runtime::Scope inA(a);
    CommandBuffer* again = CommandBufferPool::Get("A2");
    EXPECT_EQ(again, fromA);
    EXPECT_EQ(again->name, "A2");
    EXPECT_TRUE(again->ops().empty());
}

TEST(CommandBufferPool, OneAfterTheOtherTheSecondRuntimeStartsEmpty) {
    ASSERT_EQ(Runtime::Current(), nullptr);
    EXPECT_THROW(CommandBufferPool::Get("none"), engine::UsageError);
    EXPECT_EQ(CommandBufferPool::FreeCount(), 0u);
    {
        Runtime first;
        CommandBufferPool::Release(CommandBufferPool::Get("first"));
        EXPECT_EQ(CommandBufferPool::FreeCount(), 1u);
    }
    Runtime second;
    EXPECT_EQ(CommandBufferPool::FreeCount(), 0u);
    CommandBuffer* b = CommandBufferPool::Get("second");
    b->SetGlobalFloat(1, 1.0f); // a fresh buffer of its own: the first runtime's went with it
    CommandBufferPool::Release(b);
    EXPECT_EQ(CommandBufferPool::FreeCount(), 1u);
}
