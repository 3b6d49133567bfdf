/*
 * The reader holds the whole file and a cursor; each read checks the length through need first, so
 * a failing read leaves the cursor unchanged. The writer appends fields to its buffer in the same
 * byte order, so a field written with u16, u32 or f32 reads back with the call of the same name.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/RangeError.h"

// Little-endian field-by-field decoding with every read bounds-checked.
// A read past the end throws ShortRead, which the readers turn into their
// own message.
class ShortRead : public IoError
{
public:
    explicit ShortRead(std::size_t at) : IoError("Read beyond end of file"), offset(at) {}
    // The cursor when the read failed; for seek, the position that was asked for.
    std::size_t offset;
};

class BinaryReader
{
public:
    BinaryReader() = default;
    explicit BinaryReader(std::vector<std::uint8_t> bytes) : b_(std::move(bytes)) {}
    static BinaryReader fromFile(const std::string &path);

    std::size_t size() const { return b_.size(); }
    std::size_t pos() const { return p_; }
    std::size_t remaining() const { return b_.size() - p_; }
    void seek(std::size_t p)
    {
        // Seeking to exactly size() is allowed and leaves remaining() at zero.
        if (p > b_.size())
            throw ShortRead(p);
        p_ = p;
    }
    void skip(std::size_t n) { need(n); p_ += n; }

    std::uint8_t u8() { need(1); return b_[p_++]; }
    // Reinterprets the unsigned bits: bytes FF FF give -1.
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint16_t u16()
    {
        need(2);
        // Low byte first: the bytes 34 12 give 0x1234.
        std::uint16_t v = static_cast<std::uint16_t>(b_[p_] | (b_[p_ + 1] << 8));
        p_ += 2;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint32_t u32()
    {
        need(4);
        std::uint32_t v = static_cast<std::uint32_t>(b_[p_]) | (static_cast<std::uint32_t>(b_[p_ + 1]) << 8) |
                          (static_cast<std::uint32_t>(b_[p_ + 2]) << 16) |
                          (static_cast<std::uint32_t>(b_[p_ + 3]) << 24);
        p_ += 4;
        return v;
    }
    float f32()
    {
        std::uint32_t u = u32();
        float f;
        // Copies the bit pattern as it is, with no numeric conversion.
        std::memcpy(&f, &u, 4);
        return f;
    }
    // n bytes copied into dst (a fixed character field).
    void bytes(void *dst, std::size_t n)
    {
        need(n);
        std::memcpy(dst, b_.data() + p_, n);
        p_ += n;
    }

private:
    void need(std::size_t n) const
    {
        // The length is compared against what remains rather than adding n to p_, so a huge n
        // cannot overflow. seek and the reads keep p_ at or below size(), so the subtraction never
        // wraps.
        if (n > b_.size() - p_)
            throw ShortRead(p_);
    }
    std::vector<std::uint8_t> b_;
    std::size_t p_ = 0;
};

class BinaryWriter
{
public:
    void u8(std::uint8_t v) { b_.push_back(v); }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u16(std::uint16_t v)
    {
        b_.push_back(static_cast<std::uint8_t>(v & 0xff));
        // Low byte first, matching BinaryReader::u16.
        b_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u32(std::uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b_.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xff));
    }
    void f32(float f)
    {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        u32(u);
    }
    void bytes(const void *src, std::size_t n)
    {
        const auto *p = static_cast<const std::uint8_t *>(src);
        b_.insert(b_.end(), p, p + n);
    }
    // Appends n zero bytes, for example to pad a fixed-size field.
    void zeros(std::size_t n) { b_.insert(b_.end(), n, 0); }
    const std::vector<std::uint8_t> &data() const { return b_; }
    std::size_t size() const { return b_.size(); }
    // Writes the bytes to a file through safewrite::replaceFile: the file is
    // replaced only once they are all written; throws safewrite::WriteError.
    void save(const std::string &path) const;

private:
    std::vector<std::uint8_t> b_;
};
