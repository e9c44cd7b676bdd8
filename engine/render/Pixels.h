// A picture's pixel storage: premultiplied ARGB32, one block. Unlike a vector it is not
// zero-filled first when every pixel is to be written anyway (a decode, a stand-in): at a
// 20 MB picture that fill alone cost a few milliseconds of a scene's start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace sol {

// The sanitizer builds fill storage made for overwriting with this, which no premultiplied
// pixel can be (a colour channel above its alpha), so a test sees any pixel left unwritten.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kMarksUnwrittenPixels = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
inline constexpr bool kMarksUnwrittenPixels = true;
#else
inline constexpr bool kMarksUnwrittenPixels = false;
#endif
#else
inline constexpr bool kMarksUnwrittenPixels = false;
#endif
inline constexpr uint32_t kUnwrittenPixel = 0x00ff00ffu;

// n values left as they come, for storage written whole before it is read.
template <typename T> std::unique_ptr<T[]> makeForOverwrite(size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<T[]>(n);
#else
    return std::unique_ptr<T[]>(new T[n]); // the same, where the library lacks it (the web's)
#endif
}

class Pixels {
public:
    using value_type = uint32_t;
    using iterator = uint32_t*;
    using const_iterator = const uint32_t*;

    Pixels() = default;
    // count pixels, each of the given value.
    Pixels(size_t count, uint32_t value) : Pixels(forOverwrite(count)) {
        std::fill_n(data_.get(), count, value);
    }
    Pixels(std::span<const uint32_t> from) : Pixels(forOverwrite(from.size())) { // NOLINT
        std::copy(from.begin(), from.end(), data_.get());
    }
    Pixels(const std::vector<uint32_t>& from) : Pixels(std::span<const uint32_t>(from)) {} // NOLINT
    // count pixels whose values are not set: the caller writes every one before any is read.
    static Pixels forOverwrite(size_t count) {
        Pixels p;
        if (count == 0) return p;
        p.data_ = makeForOverwrite<uint32_t>(count);
        p.size_ = count;
        if constexpr (kMarksUnwrittenPixels) std::fill_n(p.data_.get(), count, kUnwrittenPixel);
        return p;
    }

    Pixels(const Pixels& other) : Pixels(std::span<const uint32_t>(other)) {}
    Pixels& operator=(const Pixels& other) {
        if (this != &other) *this = Pixels(other);
        return *this;
    }
    Pixels(Pixels&& other) noexcept
        : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    Pixels& operator=(Pixels&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    void assign(size_t count, uint32_t value) { *this = Pixels(count, value); }
    void clear() { *this = Pixels(); }

    [[nodiscard]] size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] uint32_t* data() { return data_.get(); }
    [[nodiscard]] const uint32_t* data() const { return data_.get(); }
    uint32_t& operator[](size_t i) { return data_[i]; }
    const uint32_t& operator[](size_t i) const { return data_[i]; }
    [[nodiscard]] uint32_t front() const { return data_[0]; }
    uint32_t* begin() { return data_.get(); }
    uint32_t* end() { return data_.get() + size_; }
    [[nodiscard]] const uint32_t* begin() const { return data_.get(); }
    [[nodiscard]] const uint32_t* end() const { return data_.get() + size_; }

    friend bool operator==(const Pixels& a, const Pixels& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const Pixels& a, const std::vector<uint32_t>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::unique_ptr<uint32_t[]> data_;
    size_t size_ = 0;
};

} // namespace sol
