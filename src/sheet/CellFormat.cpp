// Format interning.
#include "sheet/CellFormat.h"

namespace sheet {

// Mixes in every field that operator== compares, so equal formats always hash alike. The nine
// flags are packed one bit each into a single int. Each border XORs its colour with its style
// shifted up 24 bits.
size_t qHash(const CellFormat& f, size_t seed) noexcept
{
    QtPrivate::QHashCombine hash;
    seed = hash(seed, f.font.name);
    seed = hash(seed, f.font.size);
    seed = hash(seed, (int(f.font.bold) | int(f.font.italic) << 1 | int(f.font.underline) << 2 |
                       int(f.font.strikeout) << 3 | int(f.wrap) << 4 | int(f.locked) << 5 |
                       int(f.hidden) << 6 | int(f.font.outline) << 7 | int(f.font.shadow) << 8));
    seed = hash(seed, f.font.color);
    seed = hash(seed, f.pattern);
    seed = hash(seed, f.patternFg);
    seed = hash(seed, f.patternBg);
    for (const Border* b : {&f.left, &f.top, &f.right, &f.bottom})
        seed = hash(seed, (unsigned(b->style) << 24) ^ b->color);
    seed = hash(seed, int(f.hAlign) * 8 + int(f.vAlign));
    seed = hash(seed, f.numberFormat);
    return seed;
}

FormatTable::FormatTable()
{
    // Interning the plain format first makes it index 0, as the class comment promises.
    intern(CellFormat{});
}

std::uint32_t FormatTable::intern(const CellFormat& format)
{
    // An equal format already present gives back its old index. A new one is appended at the next
    // index, so indexes stay dense and an index, once handed out, keeps its format.
    auto it = m_index.constFind(format);
    if (it != m_index.constEnd())
        return it.value();
    auto index = std::uint32_t(m_formats.size());
    m_formats.push_back(format);
    m_index.insert(format, index);
    return index;
}

} // namespace sheet
