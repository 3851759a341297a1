// The merged blocks of a sheet, indexed by area: finding the block of a cell, or the blocks a range
// overlaps, costs about the same for one block or a million, and for a block of two cells or of a
// whole sheet.
//
// Blocks never overlap (the sheet unmerges what a new block overlaps). The index is a ladder of
// grids whose tiles grow 16 times per level (32, 512, 8192, ... cells a side); each block is kept in
// the tiles of the finest level where it touches at most 16 tiles, so that a block is stored a
// bounded number of times whatever its size, and a tile holds only blocks of about its own size.
#pragma once

#include "sheet/SheetTypes.h"

#include <QHash>
#include <array>
#include <vector>

namespace sheet {

class MergeIndex
{
public:
    // The blocks in the order they were added (a removal moves the last block into the gap).
    const std::vector<CellRange>& blocks() const { return m_blocks; }
    bool isEmpty() const { return m_blocks.empty(); }

    void add(const CellRange& block); // the block overlaps none of those kept
    void remove(const CellRange& block);
    void clear();

    CellRange at(int row, int col) const; // null when no block holds the cell
    std::vector<CellRange> overlapping(const CellRange& range) const;

private:
    static constexpr int kLevels = 7;
    using Tiles = QHash<quint64, std::vector<CellRange>>;

    static int levelOf(const CellRange& block);
    template <typename F> static void forEachTile(int level, const CellRange& range, F&& f);

    std::vector<CellRange> m_blocks;
    QHash<quint64, size_t> m_position; // top-left cell -> index into m_blocks
    std::array<Tiles, kLevels> m_tiles;
};

} // namespace sheet
