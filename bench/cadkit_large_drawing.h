#pragma once
// The drawing the CAD kit's benchmarks write and read: 200,000 plan-like
// entities (outlines, circles, arcs, texts, solids and points).

#include "platform/cadkit/database.h"

#include <memory>

namespace cadkit_bench {

constexpr int kEntities = 200'000;

std::unique_ptr<cadkit::Database> LargeDrawing();

}  // namespace cadkit_bench
