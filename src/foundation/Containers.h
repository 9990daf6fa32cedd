#pragma once
// Small containers shared by every subsystem.

#include "platform/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Raises EListError for an index outside 0..count-1.
void CheckListIndex(int index, int count);

// A list of shared interface references: each entry holds one reference, empty entries are
// allowed.
template <class T>
class TInterfaceList {
public:
    using TRef = std::shared_ptr<T>;

    int Add(TRef item)
    {
        m_items.push_back(std::move(item));
        return GetCount() - 1;
    }
    // Drops the first entry holding item; raises Exception "TInterfaceList.Remove" when none does.
    void Remove(const T* item)
    {
        const int index = IndexOf(item);
        if (index < 0)
            throw Exception("TInterfaceList.Remove");
        m_items.erase(m_items.begin() + index);
    }
    int IndexOf(const T* item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }
    TRef GetItem(int index) const
    {
        CheckListIndex(index, GetCount());
        return m_items[index];
    }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    std::vector<TRef> m_items;
};

// Listeners of one interface, not owned, told in the order they came.
template <class T>
class TListenerList {
public:
    void Add(T* listener) { m_items.push_back(listener); }
    // Raises Exception "TInterfaceList.Remove" for one that is not there.
    void Remove(T* listener)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (*it == listener) {
                m_items.erase(it);
                return;
            }
        throw Exception("TInterfaceList.Remove");
    }
    // Calls tell with each listener; one may leave while it is told.
    template <class F>
    void Notify(F tell) const
    {
        const std::vector<T*> listeners = m_items;
        for (T* listener : listeners)
            tell(*listener);
    }
    bool Empty() const { return m_items.empty(); }

private:
    std::vector<T*> m_items;
};

// Memory blocks of one fixed size, freed with the list.
class TMemorylist {
public:
    explicit TMemorylist(int32_t blockSize);
    virtual ~TMemorylist() = default;

    // A new block of BlockSize bytes (not zeroed), appended to the list.
    void* NewBlock();
    void* GetBlock(int index) const;
    int GetCount() const { return static_cast<int>(m_blocks.size()); }
    int32_t BlockSize() const { return m_blockSize; }
    virtual void Clear();

private:
    int32_t m_blockSize;
    std::vector<std::unique_ptr<uint8_t[]>> m_blocks;
};

// A growable set of bits stored as 32-bit words.
class TBoolArray {
public:
    // False for bits beyond the stored words (the storage does not grow) and negative bits.
    bool GetBit(int32_t n) const;
    // Grows the storage to n div 32 + 1 words first when needed. A negative n raises EListError.
    void SetBit(int32_t n, bool flag);
    // All bits false; the size stays.
    void Clear();
    int CountTrue() const;
    int WordCount() const { return static_cast<int>(m_words.size()); }

private:
    std::vector<uint32_t> m_words;
};

// Negative, 0 or positive as a is smaller than, equal to or larger than b.
int CompareIntegerItems(int32_t a, int32_t b);

class TIntegerList {
public:
    int Add(int32_t value);
    int IndexOf(int32_t value) const;
    int32_t GetItem(int index) const;
    void SetItem(int index, int32_t value);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }
    // Clears and copies the values of source in order; nullptr is ignored.
    void Assign(const TIntegerList* source);
    // Ascending by CompareIntegerItems.
    void Sort();

private:
    std::vector<int32_t> m_items;
};
