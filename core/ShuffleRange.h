#pragma once

#include <climits>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/IRandom.h"

namespace arena {

/// A lazy random permutation of a source list (Fisher-Yates, produced front to back). Each
/// begin() copies the source afresh and walks a new permutation drawing from the same
/// generator; every element reached costs exactly one draw, made when the element is first read
/// or stepped over, so taking k elements draws k numbers. Iterators of one walk share its state
/// (an input range). Made by EnumerableExtensions::Shuffle; the source and generator it was made
/// from by reference must outlive it.
template <class T>
class ShuffleRange : public std::ranges::view_base {
    struct Walk {
        std::vector<T> buffer;
        IRandom* rng = nullptr;
        std::size_t index = 0;
        std::optional<T> current;  // set once the element at `index` was drawn

        void Draw() {
            const int length = static_cast<int>(buffer.size());
            const int i = static_cast<int>(index);
            const int j = rng->Next(i, length);
            if (j < i || j >= length)
                throw std::out_of_range(
                    "ShuffleRange: the generator answered outside the requested range");
            current.emplace(std::move(buffer[static_cast<std::size_t>(j)]));
            // position i is never read again, so only the slot of the drawn element is refilled
            if (j != i) buffer[static_cast<std::size_t>(j)] = std::move(buffer[index]);
        }
    };

public:
    class iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;

        const T& operator*() const {
            if (!walk_->current) walk_->Draw();
            return *walk_->current;
        }
        const T* operator->() const { return &**this; }
        iterator& operator++() {
            if (!walk_->current) walk_->Draw();
            walk_->current.reset();
            ++walk_->index;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) {
            return !it.walk_ || it.walk_->index >= it.walk_->buffer.size();
        }

    private:
        friend class ShuffleRange;
        explicit iterator(std::shared_ptr<Walk> walk) : walk_(std::move(walk)) {}
        std::shared_ptr<Walk> walk_;
    };

    ShuffleRange() = default;
    /// Null owners mean the range only refers to `source` / `rng`.
    ShuffleRange(std::shared_ptr<const std::vector<T>> source, std::shared_ptr<IRandom> rng)
        : source_(std::move(source)), rng_(std::move(rng)) {}

    iterator begin() const {
        if (!source_ || !rng_) return iterator();  // a default-made range is empty
        auto walk = std::make_shared<Walk>();
        walk->buffer = *source_;
        if (walk->buffer.size() > static_cast<std::size_t>(INT_MAX))
            throw std::length_error(
                "ShuffleRange: the source is too long for the generator's range");
        walk->rng = rng_.get();
        return iterator(std::move(walk));
    }
    std::default_sentinel_t end() const { return {}; }

private:
    std::shared_ptr<const std::vector<T>> source_;
    std::shared_ptr<IRandom> rng_;
};

}  // namespace arena
