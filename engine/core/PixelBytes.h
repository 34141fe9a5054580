// PixelBytes: the bytes of a decoded picture. Growing the buffer leaves the new bytes as they are
// instead of zeroing them, since a decoder writes every byte anyway: zeroing a full-screen picture
// first touched every page of it once more, which cost about as much as decoding it.
//
//   engine::PixelBytes rgba;
//   rgba.resize(width * height * 4);   // not zeroed: write every byte before it is read
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// An allocator whose construct() without arguments default-initialises (for bytes: leaves them
// alone) instead of value-initialising.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using PixelBytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

}  // namespace engine
