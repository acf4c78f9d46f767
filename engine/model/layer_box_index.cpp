/*
 * Sorts a layer's objects into a grid over x and z and keeps the result with the layer until it
 * goes stale. Each object with a usable box falls into one cell by its box centre, and
 * neighbouring cells are gathered into blocks; cells and blocks carry the union of the boxes
 * inside, so one box can stand for many objects. The remaining objects go to a list of their own.
 * CurrentLayerBoxIndex is the way in and rebuilds everything when the change stamp, the key or the
 * test differs from the last build.
 */
#include "engine/model/layer_box_index.h"

#include "engine/model/objects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

// Compared only for equality with the stamp kept at a build, so a new value makes the index of
// every layer stale at once; each is rebuilt when next asked for.
uint64_t gModelChangeStamp = 1;

namespace {
// Objects per cell on average: few enough that a cell near the drawn part
// brings few objects that are not drawn, many enough that the cells' own
// tests stay a small part of the redraw.
constexpr size_t kObjectsPerCell = 32;
constexpr int64_t kMostCellsAcross = 4096;

// Counts builds over all layers; an unchanged count after a request shows that the index was
// reused.
uint64_t sBuildCount = 0;

struct Placed {
    uint32_t position;
    Vector3 low;
    Vector3 high;
};

// One infinite box would make the extent infinite, and a NaN centre cannot be turned into a cell
// number.
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Also works from an inverted box (low at plus infinity, high at minus infinity): the first box
// added then becomes the result.
void Grow(Vector3& low, Vector3& high, const Vector3& otherLow, const Vector3& otherHigh)
{
    low = {std::min(low.x, otherLow.x), std::min(low.y, otherLow.y), std::min(low.z, otherLow.z)};
    high = {std::max(high.x, otherHigh.x), std::max(high.y, otherHigh.y), std::max(high.z, otherHigh.z)};
}

// Columns and rows of a grid over the extent with about `cells` cells of
// roughly square shape.
std::pair<int64_t, int64_t> GridSize(size_t cells, float width, float depth)
{
    if (cells <= 1)
        return {1, 1};
    const double count = static_cast<double>(cells);
    int64_t columns = 1;
    int64_t rows = 1;
    if (width <= 0.0f && depth <= 0.0f)
        return {1, 1};
    // With all centres on one line the square root below would divide by zero or give no columns,
    // so the cells are laid along the other axis.
    if (depth <= 0.0f)
        columns = static_cast<int64_t>(count);
    else if (width <= 0.0f)
        rows = static_cast<int64_t>(count);
    else {
        // 12 cells over 40 by 30 give sqrt(12 * 40 / 30) = 4 columns and 3 rows. Over 100 by 1 the
        // root rounds to 35, which is cut to 12 columns and 1 row, so the grid never exceeds the
        // cells asked for.
        columns = static_cast<int64_t>(std::lround(std::sqrt(count * width / depth)));
        columns = std::clamp<int64_t>(columns, 1, static_cast<int64_t>(count));
        rows = std::max<int64_t>(1, static_cast<int64_t>(count) / columns);
    }
    return {std::clamp<int64_t>(columns, 1, kMostCellsAcross), std::clamp<int64_t>(rows, 1, kMostCellsAcross)};
}

int64_t CellAlong(float centre, float low, float extent, int64_t count)
{
    if (count <= 1 || extent <= 0.0f)
        return 0;
    const double at = (static_cast<double>(centre) - low) / extent * static_cast<double>(count);
    // The highest centre lands one past the end: with low 10, extent 40 and 4 cells, 30 gives cell
    // 2 but 50 gives 4, cut to 3.
    return std::clamp<int64_t>(static_cast<int64_t>(at), 0, count - 1);
}

// Takes two passes, because the extent of the centres must be known before an object can be given
// a cell.
void Build(LayerBoxIndex& index, Layer* layer, int64_t key, BoxIndexTest test)
{
    ++sBuildCount;
    index.objects.clear();
    index.always.clear();
    index.marked.clear();
    index.cells.clear();
    index.blocks.clear();
    index.companion.reset();
    std::vector<Placed> placed;
    float lowX = std::numeric_limits<float>::infinity(), highX = -lowX;
    float lowZ = lowX, highZ = -lowX;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        // Counts every object in list order, so the numbers in the marked, always and cell lists
        // all index the same object list.
        const auto position = static_cast<uint32_t>(index.objects.size());
        index.objects.push_back(object);
        Placed box{position, {}, {}};
        const uint8_t answer = test(object, &box.low, &box.high);
        // Independent of the placing below: a marked object is also in the always list or in a
        // cell.
        if (answer & kBoxIndexMarked)
            index.marked.push_back(position);
        if (!(answer & kBoxIndexPassable) || !IsFinite(box.low) || !IsFinite(box.high)) {
            index.always.push_back(position);
            continue;
        }
        // The extent spans centres, not box edges, so each placed object belongs to exactly one
        // cell however large it is.
        const float x = 0.5f * (box.low.x + box.high.x);
        const float z = 0.5f * (box.low.z + box.high.z);
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowZ = std::min(lowZ, z);
        highZ = std::max(highZ, z);
        placed.push_back(box);
    }
    if (!placed.empty()) {
        const float width = highX - lowX;
        const float depth = highZ - lowZ;
        // The division rounds down: 100 objects ask for 3 cells, and fewer than 64 share a single
        // one.
        const auto [columns, rows] = GridSize(placed.size() / kObjectsPerCell, width, depth);
        constexpr float kInf = std::numeric_limits<float>::infinity();
        std::vector<LayerBoxIndex::Cell> grid(static_cast<size_t>(columns * rows),
                                              LayerBoxIndex::Cell{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}, {}});
        for (const Placed& box : placed) {
            const int64_t column = CellAlong(0.5f * (box.low.x + box.high.x), lowX, width, columns);
            const int64_t row = CellAlong(0.5f * (box.low.z + box.high.z), lowZ, depth, rows);
            LayerBoxIndex::Cell& cell = grid[static_cast<size_t>(row * columns + column)];
            cell.members.push_back(box.position);
            // Takes in the whole box, so a cell's bounds may reach past its grid square and
            // overlap its neighbours.
            Grow(cell.low, cell.high, box.low, box.high);
        }
        constexpr int64_t side = LayerBoxIndex::kBlockSide;
        for (int64_t blockRow = 0; blockRow < rows; blockRow += side) {
            for (int64_t blockColumn = 0; blockColumn < columns; blockColumn += side) {
                // The first cell is noted before any is added; as blocks are filled one after
                // another, the cells of a block lie side by side in the cell list.
                LayerBoxIndex::Block block{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf},
                                           static_cast<uint32_t>(index.cells.size()), 0};
                for (int64_t row = blockRow; row < std::min(rows, blockRow + side); ++row) {
                    for (int64_t column = blockColumn; column < std::min(columns, blockColumn + side); ++column) {
                        LayerBoxIndex::Cell& cell = grid[static_cast<size_t>(row * columns + column)];
                        // Empty cells are dropped, so a cell's place in the final list no longer
                        // tells its row and column.
                        if (cell.members.empty())
                            continue;
                        Grow(block.low, block.high, cell.low, cell.high);
                        index.cells.push_back(std::move(cell));
                    }
                }
                block.cellCount = static_cast<uint32_t>(index.cells.size()) - block.firstCell;
                if (block.cellCount > 0)
                    index.blocks.push_back(block);
            }
        }
    }
    index.builtAt = gModelChangeStamp;
    index.key = key;
    index.test = test;
    index.built = true;
}
}  // namespace

void LayerBoxIndexDeleter::operator()(LayerBoxIndex* index) const { DisposeLayerBoxIndex(index); }

void DisposeLayerBoxIndex(LayerBoxIndex* index) { delete index; }

// Null means there is no index to use: a null argument or no memory for it. The layer keeps
// ownership, and a later call with another stamp, key or test refills the same object, so lists
// read from it earlier do not last. Callers that alternate between two keys on one layer rebuild
// it each time.
const LayerBoxIndex* CurrentLayerBoxIndex(Layer* layer, int64_t key, BoxIndexTest test)
{
    if (!layer || !test)
        return nullptr;
    if (!layer->boxIndex) {
        layer->boxIndex.reset(new (std::nothrow) LayerBoxIndex());
        if (!layer->boxIndex)
            return nullptr;
    }
    LayerBoxIndex& index = *layer->boxIndex;
    if (!index.built || index.builtAt != gModelChangeStamp || index.key != key || index.test != test)
        Build(index, layer, key, test);
    return &index;
}

uint64_t LayerBoxIndexBuildCount() { return sBuildCount; }
