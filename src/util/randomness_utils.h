#pragma once
// RandomnessUtils: random draws from lists, through the shared generator
// (engine/core/random.h).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"

class RandomnessUtils {
public:
    RandomnessUtils() = delete;

    // Removes a uniformly drawn element from `list` (later elements move down by one) and
    // returns it. Throws std::out_of_range for an empty list.
    template <typename T>
    static T GetAndRemoveRandomElementFromList(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        const int index = engine::random::rangeInt(0, count);
        if (index >= count) {
            throw std::out_of_range("RandomnessUtils::GetAndRemoveRandomElementFromList(): index " +
                                    std::to_string(index) + " is out of range for a list of " +
                                    std::to_string(count) + " elements");
        }
        const auto position = list.begin() + index;
        T element = std::move(*position);
        list.erase(position);
        return element;
    }

    // `subsetSize` elements at distinct positions of `sourceSet`, in random order. The
    // elements are copied as they are, so pointer-like elements share their objects with
    // `sourceSet`. A full-size subset keeps the source order.
    // Throws std::invalid_argument when subsetSize is negative or exceeds the element count.
    template <typename T>
    static std::vector<T> CreateRandomShallowSubsetOfSet(const std::vector<T>& sourceSet,
                                                         int subsetSize) {
        const std::size_t count = sourceSet.size();
        if (subsetSize < 0) {
            throw std::invalid_argument(
                "RandomnessUtils::CreateRandomShallowSubsetOfSet(): subsetSize must be >= 0, "
                "got " +
                std::to_string(subsetSize));
        }
        const auto wanted = static_cast<std::size_t>(subsetSize);
        if (count < wanted) {
            throw std::invalid_argument("subsetSize=" + std::to_string(subsetSize) +
                                        " but sourceSet only has " + std::to_string(count) +
                                        " elements!");
        }
        if (wanted == count) return sourceSet;

        std::vector<T> working = sourceSet;
        std::vector<T> subset;
        subset.reserve(wanted);
        while (subset.size() < wanted) subset.push_back(GetAndRemoveRandomElementFromList(working));
        return subset;
    }
};
