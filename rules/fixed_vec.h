#pragma once
// A vector with its storage inline: copying a match for the opponent's
// look-ahead must not touch the heap.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

template <class T, std::size_t N>
class FixedVec {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    FixedVec() = default;
    FixedVec(std::initializer_list<T> init) {
        for (const T& v : init) push_back(v);
    }

    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    bool full() const { return n_ == N; }

    T& operator[](std::size_t i) { return a_[i]; }
    const T& operator[](std::size_t i) const { return a_[i]; }
    T& back() { return a_[n_ - 1]; }
    const T& back() const { return a_[n_ - 1]; }
    T& front() { return a_[0]; }
    const T& front() const { return a_[0]; }

    T* begin() { return a_.data(); }
    T* end() { return a_.data() + n_; }
    const T* begin() const { return a_.data(); }
    const T* end() const { return a_.data() + n_; }
    T* data() { return a_.data(); }
    const T* data() const { return a_.data(); }

    // Refuses (returns false) when full, so a bad record can never write past the end.
    bool push_back(const T& v) {
        if (n_ >= N) return false;
        a_[n_++] = v;
        return true;
    }
    void pop_back() {
        if (n_ > 0) --n_;
    }
    void clear() { n_ = 0; }
    void erase_at(std::size_t i) {
        if (i >= n_) return;
        for (std::size_t j = i + 1; j < n_; ++j) a_[j - 1] = a_[j];
        --n_;
    }

    friend bool operator==(const FixedVec& x, const FixedVec& y) {
        if (x.n_ != y.n_) return false;
        for (std::size_t i = 0; i < x.n_; ++i)
            if (!(x.a_[i] == y.a_[i])) return false;
        return true;
    }

private:
    std::array<T, N> a_{};
    std::size_t n_ = 0;
};

// A short text kept inline (ship names); longer input is cut at a UTF-8 boundary.
template <std::size_t N>
class InlineText {
public:
    InlineText() = default;
    InlineText(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose
    InlineText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    void assign(std::string_view s) {
        std::size_t n = s.size() < N ? s.size() : N;
        // Never cut a multi-byte character in half.
        while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
        for (std::size_t i = 0; i < n; ++i) buf_[i] = s[i];
        len_ = static_cast<std::uint8_t>(n);
    }
    std::string_view view() const { return std::string_view(buf_.data(), len_); }
    operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    bool empty() const { return len_ == 0; }
    std::size_t size() const { return len_; }
    friend bool operator==(const InlineText& a, const InlineText& b) { return a.view() == b.view(); }
    friend bool operator==(const InlineText& a, std::string_view b) { return a.view() == b; }

private:
    static_assert(N < 256);
    std::array<char, N> buf_{};
    std::uint8_t len_ = 0;
};
