#pragma once
// HeapPriorityQueue<TValue>: a priority queue of distinct values with float priorities,
// kept as a binary min-heap in an array of fixed capacity. The smallest priority number
// comes out first; among equal priorities the value enqueued earliest. A hash map from each
// value to its heap node gives Contains in one lookup and lets UpdatePriority and Remove
// reach any value in O(log n).
//
// Errors (the queue is left unchanged by each):
//   Enqueue of a queued value    std::invalid_argument "Value is already present in the queue: <v>"
//   Enqueue on a full queue      std::out_of_range
//   UpdatePriority, not queued   std::invalid_argument "Value is not present in the queue: <v>"
//   Remove, not queued           std::out_of_range
//   Dequeue or First when empty  std::out_of_range
// <v> is the value written with operator<< when the type has one.
//
// Walking the queue (begin/end, range-for) visits the values in heap slot order, not in
// priority order; the count is read afresh at every step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename TValue, typename Hash = std::hash<TValue>,
          typename KeyEqual = std::equal_to<TValue>>
class HeapPriorityQueue {
    // A queued value's map entry knows where its heap slot is.
    struct Node {
        int indexInHeap;
    };
    using NodeMap = std::unordered_map<TValue, Node, Hash, KeyEqual>;
    using Entry = typename NodeMap::value_type;  // the value and its Node

    // One heap slot. Priority and enqueue order live in the array itself, so that sifting
    // compares neighbouring memory instead of chasing a pointer per comparison.
    struct Slot {
        float priority = 0.0f;
        std::int64_t enqueueOrder = 0;  // numNodesEverEnqueued when enqueued; breaks ties
        Entry* entry = nullptr;         // nullptr: the slot is empty
    };

public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TValue;
        using difference_type = std::ptrdiff_t;
        using pointer = const TValue*;
        using reference = const TValue&;

        Iterator() = default;

        reference operator*() const {
            return queue_->nodes[static_cast<std::size_t>(index_)].entry->first;
        }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            const bool aDone = a.Done();
            const bool bDone = b.Done();
            if (aDone || bDone) return aDone == bDone;
            return a.queue_ == b.queue_ && a.index_ == b.index_;
        }

    private:
        friend class HeapPriorityQueue;
        static constexpr int END = -1;

        Iterator(const HeapPriorityQueue* queue, int index) : queue_(queue), index_(index) {}
        bool Done() const {
            return queue_ == nullptr || index_ == END || index_ > queue_->numNodes;
        }

        const HeapPriorityQueue* queue_ = nullptr;
        int index_ = END;
    };

    // Room for `capacity` values; the heap array is allocated here once and never grows.
    // Throws std::invalid_argument for a negative capacity.
    explicit HeapPriorityQueue(int capacity) : nodes(CheckedSlotCount(capacity)) {
        valuesToNodes.reserve(static_cast<std::size_t>(capacity));
    }

    // Heap slots point at map entries by address: a copy would point into the original.
    HeapPriorityQueue(const HeapPriorityQueue&) = delete;
    HeapPriorityQueue& operator=(const HeapPriorityQueue&) = delete;
    // Map entries keep their addresses when the map moves, so moving is safe; the source is
    // left empty with no capacity. Not noexcept: the source gets a fresh sentinel slot,
    // which allocates.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor)
    HeapPriorityQueue(HeapPriorityQueue&& other)
        : numNodes(std::exchange(other.numNodes, 0)),
          nodes(std::exchange(other.nodes, std::vector<Slot>(1))),
          numNodesEverEnqueued(other.numNodesEverEnqueued),
          valuesToNodes(std::move(other.valuesToNodes)) {
        other.valuesToNodes.clear();
    }
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): allocates, as above
    HeapPriorityQueue& operator=(HeapPriorityQueue&& other) {
        if (this != &other) {
            numNodes = std::exchange(other.numNodes, 0);
            nodes = std::exchange(other.nodes, std::vector<Slot>(1));
            numNodesEverEnqueued = other.numNodesEverEnqueued;
            valuesToNodes = std::move(other.valuesToNodes);
            other.valuesToNodes.clear();
        }
        return *this;
    }

    int Count() const { return numNodes; }
    int Capacity() const { return static_cast<int>(nodes.size() - 1); }

    // The value that Dequeue would return, left in the queue.
    const TValue& First() const {
        if (numNodes <= 0)
            throw std::out_of_range("HeapPriorityQueue::First(): the queue is empty");
        return nodes[1].entry->first;
    }

    // Empties the queue; the enqueue counter keeps counting, so ties among later values
    // still follow their enqueue order.
    void Clear() {
        std::fill(nodes.begin() + 1, nodes.end(), Slot{});
        numNodes = 0;
        valuesToNodes.clear();
    }

    bool Contains(const TValue& value) const { return valuesToNodes.contains(value); }

    void Enqueue(TValue value, float priority) {
        if (Contains(value)) {
            throw std::invalid_argument("Value is already present in the queue: " + TextOf(value));
        }
        if (numNodes >= Capacity()) {
            throw std::out_of_range("HeapPriorityQueue::Enqueue(): the queue is full (capacity " +
                                    std::to_string(Capacity()) + "), cannot add " + TextOf(value));
        }
        Entry& entry = *valuesToNodes.try_emplace(std::move(value), Node{numNodes + 1}).first;
        ++numNodes;
        SlotAt(numNodes) = Slot{priority, numNodesEverEnqueued, &entry};
        ++numNodesEverEnqueued;
        CascadeUp(numNodes);
    }

    // Removes and returns the value at the root.
    TValue Dequeue() {
        if (numNodes <= 0)
            throw std::out_of_range("HeapPriorityQueue::Dequeue(): the queue is empty");
        auto handle = RemoveNode(valuesToNodes.find(nodes[1].entry->first));
        return std::move(handle.key());
    }

    // Gives a queued value a new priority; its place among equal priorities (its enqueue
    // order) stays.
    void UpdatePriority(const TValue& value, float priority) {
        const auto entry = valuesToNodes.find(value);
        if (entry == valuesToNodes.end()) {
            throw std::invalid_argument("Value is not present in the queue: " + TextOf(value));
        }
        const int index = entry->second.indexInHeap;
        SlotAt(index).priority = priority;
        OnNodeUpdated(index);
    }

    void Remove(const TValue& value) {
        const auto entry = valuesToNodes.find(value);
        if (entry == valuesToNodes.end()) {
            throw std::out_of_range("HeapPriorityQueue::Remove(): value not found in the queue: " +
                                    TextOf(value));
        }
        RemoveNode(entry);
    }

    Iterator begin() const { return Iterator(this, 1); }
    Iterator end() const { return Iterator(this, Iterator::END); }

    // True when some child in the heap array would come out before its parent.
    bool IsCorrupted() const {
        for (std::size_t k = 1; k < nodes.size(); ++k) {
            if (nodes[k].entry == nullptr) continue;
            for (const std::size_t child : {2 * k, 2 * k + 1}) {
                if (child < nodes.size() && nodes[child].entry != nullptr &&
                    HasHigherPriorityThan(nodes[child], nodes[k])) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    static std::size_t CheckedSlotCount(int capacity) {
        if (capacity < 0) {
            throw std::invalid_argument("HeapPriorityQueue: capacity must be >= 0, got " +
                                        std::to_string(capacity));
        }
        return static_cast<std::size_t>(capacity) + 1;  // slot 0 stays unused
    }

    static std::string TextOf(const TValue& value) {
        if constexpr (requires(std::ostream & os) { os << value; }) {
            std::ostringstream text;
            text << value;
            return text.str();
        } else {
            return "(a value without a text form)";
        }
    }

    // Equal priorities go by enqueue order; a NaN priority never counts as higher.
    static bool HasHigherPriorityThan(const Slot& higher, const Slot& lower) {
        if (higher.priority == lower.priority) return higher.enqueueOrder < lower.enqueueOrder;
        return higher.priority < lower.priority;
    }

    Slot& SlotAt(int index) { return nodes[static_cast<std::size_t>(index)]; }

    // Puts `slot` at `index` and tells its map entry where it now is.
    void Place(int index, const Slot& slot) {
        SlotAt(index) = slot;
        slot.entry->second.indexInHeap = index;
    }

    // Moves the value at `index` toward the root while its parent does not come out
    // before it. Parents move down into the hole; the value is placed once at the end.
    void CascadeUp(int index) {
        const Slot moving = SlotAt(index);
        while (index > 1) {
            const Slot& parent = SlotAt(index / 2);
            if (HasHigherPriorityThan(parent, moving)) break;
            Place(index, parent);
            index /= 2;
        }
        Place(index, moving);
    }

    // Moves a hole down from `index`, pulling the better child up at each level, and drops
    // the value in where it stops.
    void CascadeDown(int index) {
        const Slot moving = SlotAt(index);
        while (index <= numNodes / 2) {  // i.e. 2 * index <= numNodes, without overflow
            // The left child if it beats the moving value, then the right child if it beats
            // that winner (in this order, which matters once NaN priorities take part).
            const int left = 2 * index;
            int best = HasHigherPriorityThan(SlotAt(left), moving) ? left : 0;
            const Slot& winner = best != 0 ? SlotAt(best) : moving;
            if (left + 1 <= numNodes && HasHigherPriorityThan(SlotAt(left + 1), winner))
                best = left + 1;
            if (best == 0) break;
            Place(index, SlotAt(best));
            index = best;
        }
        Place(index, moving);
    }

    void OnNodeUpdated(int index) {
        if (index > 1 && HasHigherPriorityThan(SlotAt(index), SlotAt(index / 2))) {
            CascadeUp(index);
        } else {
            CascadeDown(index);
        }
    }

    // Takes the value out of the heap (the last slot's value fills its place and moves up
    // or down from there), then out of the map; the returned handle owns the value until
    // the caller lets it go.
    typename NodeMap::node_type RemoveNode(typename NodeMap::iterator entry) {
        const int index = entry->second.indexInHeap;
        const int last = numNodes;
        if (index != last) Place(index, SlotAt(last));
        SlotAt(last) = Slot{};
        --numNodes;
        if (index != last) OnNodeUpdated(index);
        return valuesToNodes.extract(entry);
    }

    int numNodes = 0;
    std::vector<Slot> nodes;  // slot 0 unused; root at 1; children of i at 2i and 2i + 1
    std::int64_t numNodesEverEnqueued = 0;
    NodeMap valuesToNodes;
};
