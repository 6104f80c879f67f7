#pragma once
// An ordered list that owns what it holds: append at the tail, walk from the head, find and remove
// by position; emptying it deletes every item.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

template <typename T> class OwningList {
public:
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* GetAt(size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }
    T* AddTail(std::unique_ptr<T> item) {
        m_items.push_back(std::move(item));
        ++m_appended;
        return m_items.back().get();
    }
    // Hands the item over to the caller.
    std::unique_ptr<T> RemoveAt(size_t index) {
        if (index >= m_items.size()) return nullptr;
        auto item = std::move(m_items[index]);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        NoteRemoved(item.get());
        return item;
    }
    // Takes out, in one pass, every item `pick` says yes to, and hands them over in list order.
    template <typename Pick> std::vector<std::unique_ptr<T>> RemoveIf(Pick&& pick) {
        std::vector<std::unique_ptr<T>> taken;
        std::erase_if(m_items, [&](std::unique_ptr<T>& item) {
            if (!pick(static_cast<const T*>(item.get()))) return false;
            taken.push_back(std::move(item));
            return true;
        });
        for (const auto& item : taken) NoteRemoved(item.get());
        return taken;
    }
    void RemoveAll() {
        m_items.clear();
        m_identity = NextIdentity();
        m_removedBase += m_removed.size();
        m_removed.clear();
    }

    // For an index kept beside a large list, so that it follows changes without being made again.
    // Identity: differs between list objects and after RemoveAll. Appended: how many items were ever
    // appended; those appended since an index last looked and still here are among the last
    // (Appended() - then) items. Removed: how many items ever left; RemovedSince tells them by
    // address (an address only: the item may be gone, and another may have its address since).
    uint64_t Identity() const { return m_identity; }
    uint64_t Appended() const { return m_appended; }
    uint64_t Removed() const { return m_removedBase + m_removed.size(); }
    // The items removed after the first `since`; false when the list no longer keeps that far back.
    bool RemovedSince(uint64_t since, std::vector<const T*>& out) const {
        if (since < m_removedBase || since > Removed()) return false;
        out.assign(m_removed.begin() + static_cast<std::ptrdiff_t>(since - m_removedBase), m_removed.end());
        return true;
    }
    // Position of an item, or npos.
    size_t Find(const T* item) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item) return i;
        return npos;
    }
    static constexpr size_t npos = static_cast<size_t>(-1);

    auto begin() const { return Iter{m_items.begin()}; }
    auto end() const { return Iter{m_items.end()}; }

private:
    using Vec = std::vector<std::unique_ptr<T>>;
    struct Iter {
        typename Vec::const_iterator it;
        T* operator*() const { return it->get(); }
        Iter& operator++() {
            ++it;
            return *this;
        }
        bool operator!=(const Iter& o) const { return it != o.it; }
        bool operator==(const Iter& o) const { return it == o.it; }
    };
    static uint64_t NextIdentity() {
        static std::atomic<uint64_t> next{0};
        return ++next;
    }
    void NoteRemoved(const T* item) {
        // The oldest half goes once the record outgrows the list: an index that far behind is made again.
        if (m_removed.size() >= 1024 && m_removed.size() >= 2 * m_items.size()) {
            const size_t drop = m_removed.size() / 2;
            m_removed.erase(m_removed.begin(), m_removed.begin() + static_cast<std::ptrdiff_t>(drop));
            m_removedBase += drop;
        }
        m_removed.push_back(item);
    }
    Vec m_items;
    uint64_t m_identity = NextIdentity();
    uint64_t m_appended = 0;
    std::vector<const T*> m_removed; // the latest removals, oldest first
    uint64_t m_removedBase = 0;      // removals before m_removed[0]
};
