/*
 * Implements a list of equally sized memory blocks, a growing bit array and a list of integers.
 * Blocks and integers are reached through CheckListIndex, which throws EListError for a bad index.
 * The bit array is more lenient: reads outside it give false, and writes past its end enlarge it.
 */
#include "foundation/Containers.h"

#include <algorithm>
#include <bit>

void CheckListIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

TMemorylist::TMemorylist(int32_t blockSize) : m_blockSize(blockSize)
{
    if (blockSize < 0)
        throw EListError("TMemorylist block size");
}

void* TMemorylist::NewBlock()
{
    // The bytes are not initialised. A block keeps its address while others are added, since the
    // vector moves only the owning pointers, and it lives until Clear or the list's end.
    m_blocks.push_back(std::unique_ptr<uint8_t[]>(new uint8_t[m_blockSize]));
    return m_blocks.back().get();
}

void* TMemorylist::GetBlock(int index) const
{
    CheckListIndex(index, GetCount());
    return m_blocks[index].get();
}

void TMemorylist::Clear()
{
    m_blocks.clear();
}

bool TBoolArray::GetBit(int32_t n) const
{
    // The sign is tested first because -5 / 32 is 0, which would pass the size test and lead to a
    // negative shift.
    if (n < 0 || static_cast<size_t>(n / 32) >= m_words.size())
        return false;
    return (m_words[n / 32] >> (n % 32)) & 1u;
}

void TBoolArray::SetBit(int32_t n, bool flag)
{
    if (n < 0)
        throw EListError("List index out of bounds (" + std::to_string(n) + ")");
    const size_t word = static_cast<size_t>(n / 32);
    // Bit 70 is bit 6 of word 2, so the array grows to 3 words, the new ones zero. Clearing a bit
    // past the end grows it too.
    if (word >= m_words.size())
        m_words.resize(word + 1, 0);
    const uint32_t mask = 1u << (n % 32);
    if (flag)
        m_words[word] |= mask;
    else
        m_words[word] &= ~mask;
}

void TBoolArray::Clear()
{
    // The words are zeroed but kept, so the array does not shrink.
    std::fill(m_words.begin(), m_words.end(), 0u);
}

int TBoolArray::CountTrue() const
{
    int count = 0;
    for (uint32_t w : m_words)
        count += std::popcount(w);
    return count;
}

int CompareIntegerItems(int32_t a, int32_t b)
{
    // No subtraction: it overflows for values of opposite sign far apart.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int TIntegerList::Add(int32_t value)
{
    m_items.push_back(value);
    return GetCount() - 1;
}

int TIntegerList::IndexOf(int32_t value) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), value);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int32_t TIntegerList::GetItem(int index) const
{
    CheckListIndex(index, GetCount());
    return m_items[index];
}

void TIntegerList::SetItem(int index, int32_t value)
{
    CheckListIndex(index, GetCount());
    m_items[index] = value;
}

void TIntegerList::Assign(const TIntegerList* source)
{
    if (!source || source == this)
        return;
    m_items = source->m_items;
}

void TIntegerList::Sort()
{
    std::sort(m_items.begin(), m_items.end(), [](int32_t a, int32_t b) { return CompareIntegerItems(a, b) < 0; });
}
