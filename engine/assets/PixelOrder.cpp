/*
 * Keeps one process-wide pixel order in an atomic, so threads can share it without a lock.
 */
#include "engine/assets/PixelOrder.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<PixelOrder> g_order{PixelOrder::Rgba};
}

PixelOrder pictureOrder() { return g_order.load(std::memory_order_relaxed); }

void setPictureOrder(PixelOrder order) { g_order.store(order, std::memory_order_relaxed); }

}  // namespace engine
