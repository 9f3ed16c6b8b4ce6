// The batch pipe between two threads: order, reuse, the bound on batches in flight, and cancelling.
#include "core/batch_pipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zav {
namespace {

// With room for two batches, a producer puts 100 batches of ten numbers while the consumer gives
// each one back after reading it.
TEST(BatchPipe, BatchesArriveInOrderAndAreReused) {
    BatchPipe<std::vector<int>> pipe(2);
    std::atomic<int> fresh{0};  // batches the producer got that were never filled before
    std::thread producer([&] {
        std::vector<int> batch;
        for (int b = 0; b < 100; ++b) {
            // A vector that has never had capacity has never been filled, so it counts as fresh.
            if (batch.capacity() == 0) ++fresh;
            batch.clear();
            for (int i = 0; i < 10; ++i) batch.push_back(b * 10 + i);
            // Put hands the batch over and returns one to fill next, which may be a batch the
            // consumer gave back.
            batch = pipe.Put(std::move(batch));
        }
        pipe.Close();
    });
    std::vector<int> seen;
    std::vector<int> batch;
    while (pipe.Take(batch)) {
        seen.insert(seen.end(), batch.begin(), batch.end());
        pipe.GiveBack(std::move(batch));
    }
    producer.join();
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
    // With two batches in flight, recycling keeps the producer from allocating a new batch each
    // time.
    EXPECT_LE(fresh.load(), 4) << "batches given back are filled again";
}

TEST(BatchPipe, AFullPipeHoldsTheProducerUntilABatchIsTaken) {
    BatchPipe<int> pipe(2);
    std::atomic<int> put{0};
    std::thread producer([&] {
        for (int i = 0; i < 3; ++i) {
            pipe.Put(int{i});
            ++put;
        }
    });
    while (put.load() < 2) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(put.load(), 2) << "the third batch waits";
    int batch = -1;
    ASSERT_TRUE(pipe.Take(batch));
    EXPECT_EQ(batch, 0);
    // Taking a batch and giving it back frees a place, so the producer's third Put can return.
    pipe.GiveBack(std::move(batch));
    producer.join();
    EXPECT_EQ(put.load(), 3);
}

TEST(BatchPipe, CancelFreesAWaitingProducerAndEndsTheConsumer) {
    BatchPipe<int> pipe(1);
    pipe.Put(1);
    // The pipe holds one batch already, so this Put blocks.
    std::thread producer([&] { pipe.Put(2); });  // waits: the pipe is full
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Cancel wakes the blocked Put so the join can return. Afterwards Take returns false even
    // though a batch is still queued.
    pipe.Cancel();
    producer.join();
    int batch = 0;
    EXPECT_FALSE(pipe.Take(batch));
    pipe.WaitEmpty();  // returns at once
}

}  // namespace
}  // namespace zav
