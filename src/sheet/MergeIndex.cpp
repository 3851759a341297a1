/*
 * Keeps merged blocks in a flat vector, with a hash from each block's top-left cell to its slot
 * and seven levels of tile hashes holding copies of the blocks. add and remove keep all three in
 * step: a block is copied into the tiles of the one level levelOf picks, and remove recomputes
 * that level to find the copies again. Lookups probe each non-empty level and test every candidate
 * exactly, so tiles only narrow the search.
 */
#include "sheet/MergeIndex.h"

#include <algorithm>
#include <tuple>

namespace sheet {

namespace {

quint64 cellKey(int row, int col)
{
    // Row goes in the high 32 bits and column in the low 32, so distinct pairs give distinct keys.
    // It keys both top-left cells and tile coordinates.
    return (quint64(quint32(row)) << 32) | quint32(col);
}

// Tile side of a level as a shift: 32, 512, 8192, 131072, 2097152, 2^25, 2^29 cells.
int shiftOf(int level)
{
    return 5 + 4 * level;
}

int tileOf(int index, int level)
{
    // Indexes are 1-based: at level 0, cells 1..32 fall in tile 0 and cell 33 starts tile 1.
    return (index - 1) >> shiftOf(level);
}

constexpr qint64 kMaxTilesPerBlock = 16;

} // namespace

int MergeIndex::levelOf(const CellRange& block)
{
    for (int level = 0; level < kLevels - 1; ++level) {
        // Rows 1..300 by columns 1..40 span 10 by 2 tiles at level 0, which is 20 and more than
        // 16. At level 1 they span one tile, so the block is kept at level 1.
        const qint64 rows = tileOf(block.lastRow, level) - tileOf(block.firstRow, level) + 1;
        const qint64 cols = tileOf(block.lastCol, level) - tileOf(block.firstCol, level) + 1;
        if (rows * cols <= kMaxTilesPerBlock)
            return level;
    }
    return kLevels - 1; // tiles of 2^29 cells: any block of positive int coordinates touches at most 16
}

template <typename F> void MergeIndex::forEachTile(int level, const CellRange& range, F&& f)
{
    for (int r = tileOf(range.firstRow, level); r <= tileOf(range.lastRow, level); ++r)
        for (int c = tileOf(range.firstCol, level); c <= tileOf(range.lastCol, level); ++c)
            f(cellKey(r, c));
}

void MergeIndex::add(const CellRange& block)
{
    if (block.isNull())
        return;
    // The position is taken before push_back, so it is the new block's slot.
    m_position.insert(cellKey(block.firstRow, block.firstCol), m_blocks.size());
    m_blocks.push_back(block);
    Tiles& tiles = m_tiles[size_t(levelOf(block))];
    forEachTile(levelOf(block), block, [&](quint64 tile) { tiles[tile].push_back(block); });
}

void MergeIndex::remove(const CellRange& block)
{
    const auto found = m_position.constFind(cellKey(block.firstRow, block.firstCol));
    // Only a block matching a kept one in top-left cell and extent is removed; anything else is
    // ignored.
    if (found == m_position.constEnd() || m_blocks[found.value()] != block)
        return;
    const size_t at = found.value();
    m_position.erase(found);
    // The last block fills the freed slot and its position entry is pointed there, which changes
    // the order of blocks().
    if (at + 1 != m_blocks.size()) {
        m_blocks[at] = m_blocks.back();
        m_position[cellKey(m_blocks[at].firstRow, m_blocks[at].firstCol)] = at;
    }
    m_blocks.pop_back();
    const int level = levelOf(block);
    Tiles& tiles = m_tiles[size_t(level)];
    forEachTile(level, block, [&](quint64 tile) {
        auto it = tiles.find(tile);
        if (it == tiles.end())
            return;
        std::erase(it.value(), block);
        // Emptied tiles are erased, so the isEmpty() checks and the tiles.size() comparison count
        // only tiles that hold blocks.
        if (it.value().empty())
            tiles.erase(it);
    });
}

void MergeIndex::clear()
{
    m_blocks.clear();
    m_position.clear();
    for (Tiles& tiles : m_tiles)
        tiles.clear();
}

CellRange MergeIndex::at(int row, int col) const
{
    if (m_blocks.empty() || row < 1 || col < 1)
        return {};
    // Each level has one tile that can hold the cell. Since blocks do not overlap, the first block
    // containing it is the only one.
    for (int level = 0; level < kLevels; ++level) {
        const Tiles& tiles = m_tiles[size_t(level)];
        if (tiles.isEmpty())
            continue;
        const auto it = tiles.constFind(cellKey(tileOf(row, level), tileOf(col, level)));
        if (it == tiles.constEnd())
            continue;
        for (const CellRange& block : it.value())
            if (block.contains(row, col))
                return block;
    }
    return {};
}

std::vector<CellRange> MergeIndex::overlapping(const CellRange& range) const
{
    std::vector<CellRange> found;
    if (m_blocks.empty() || range.isNull())
        return found;
    for (int level = 0; level < kLevels; ++level) {
        const Tiles& tiles = m_tiles[size_t(level)];
        if (tiles.isEmpty())
            continue;
        const qint64 rows = qint64(tileOf(range.lastRow, level)) - tileOf(range.firstRow, level) + 1;
        const qint64 cols = qint64(tileOf(range.lastCol, level)) - tileOf(range.firstCol, level) + 1;
        auto take = [&](const std::vector<CellRange>& blocks) {
            for (const CellRange& block : blocks)
                if (block.intersects(range))
                    found.push_back(block);
        };
        // When the range covers more tile slots than the level has kept tiles, walking the kept
        // tiles costs less than probing each slot.
        if (rows * cols > tiles.size()) { // a range wider than what is kept: look at what is kept
            for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
                take(it.value());
        } else {
            forEachTile(level, range, [&](quint64 tile) {
                const auto it = tiles.constFind(tile);
                if (it != tiles.constEnd())
                    take(it.value());
            });
        }
    }
    auto order = [](const CellRange& a, const CellRange& b) {
        return std::tie(a.firstRow, a.firstCol, a.lastRow, a.lastCol) <
               std::tie(b.firstRow, b.firstCol, b.lastRow, b.lastCol);
    };
    // A block kept in several tiles the range touches is found once per tile, so results are
    // sorted by corners and duplicates removed.
    std::sort(found.begin(), found.end(), order);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace sheet
