#pragma once

#include "resources/Resource.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// The items of one kind, owned in the order they are listed.
using ItemVector = std::vector<std::unique_ptr<CResource>>;

// One kind's list read as its own item type: COrvelDoc::m_Params, m_Maps and so on. It reads
// like the vector of owning pointers it stands for (size, [], front, back, a range-for whose
// entries offer get(), -> and *), without handing out ownership.
template <typename T> class CKindList {
public:
    class Entry {
    public:
        explicit Entry(CResource* p) : m_p(static_cast<T*>(p)) {}
        T* get() const { return m_p; }
        T* operator->() const { return m_p; }
        T& operator*() const { return *m_p; }
        explicit operator bool() const { return m_p != nullptr; }

    private:
        T* m_p;
    };

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        Iterator() = default;
        explicit Iterator(ItemVector::const_iterator it) : m_it(it) {}
        Entry operator*() const { return Entry(m_it->get()); }
        Iterator& operator++() {
            ++m_it;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++m_it;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_it == other.m_it; }

    private:
        ItemVector::const_iterator m_it;
    };

    explicit CKindList(const ItemVector& items) : m_items(items) {}
    CKindList(const CKindList&) = delete;
    CKindList& operator=(const CKindList&) = delete;

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    Entry operator[](size_t i) const { return Entry(m_items[i].get()); }
    Entry front() const { return Entry(m_items.front().get()); }
    Entry back() const { return Entry(m_items.back().get()); }
    Iterator begin() const { return Iterator(m_items.begin()); }
    Iterator end() const { return Iterator(m_items.end()); }

private:
    const ItemVector& m_items;
};
