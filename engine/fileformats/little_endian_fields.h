#pragma once
// Field writers and readers for the records stored as little-endian images
// (the settings block, the cabinet state): a record's field list calls
// Value() for each field and Pad() for a filler byte, and the same list
// drives both directions.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/logfont_stream.h"
#include "engine/model/records.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Writes each field in its little-endian file form.
struct LittleEndianWriter {
    void Value(uint8_t v) { WriteSome(&v, 1); }
    void Value(int16_t v) { WriteStdShort(v); }
    void Value(uint16_t v) { WriteStdUShort(v); }
    void Value(int32_t v) { WriteStdLong(v); }
    void Value(uint32_t v) { WriteStdULong(v); }
    void Value(float v) { WriteStdFloat(v); }
    void Value(const FloatPoint& p)
    {
        Value(p.floatH);
        Value(p.floatV);
    }
    void Value(const Float3DPoint& p)
    {
        Value(p.floatH);
        Value(p.floatV);
        Value(p.floatD);
    }
    void Value(const FloatRect& r)
    {
        Value(r.floatTop);
        Value(r.floatLeft);
        Value(r.floatBottom);
        Value(r.floatRight);
    }
    void Value(const RGBColor& c)
    {
        Value(c.red);
        Value(c.green);
        Value(c.blue);
    }
    void Value(const ShortPoint& p)
    {
        Value(p.x);
        Value(p.y);
    }
    void Value(const LOGFONT& font) { ApplePortWriteLOGFONT(&font); }
    // Text keeps its full length, zero-filled after the text, so nothing
    // left over in memory behind the terminator reaches the file.
    template <std::size_t N>
    void Value(const char (&text)[N])
    {
        static constexpr char kZeros[N] = {};
        const std::size_t length = strnlen(text, N - 1);
        WriteSome(text, length);
        WriteSome(kZeros, N - length);
    }
    // Any other array, element 0 first.
    template <typename T, std::size_t N>
    void Value(const T (&values)[N])
    {
        for (const T& v : values)
            Value(v);
    }
    // A signed field whose file form is unsigned: the same two bytes.
    void UnsignedValue(int16_t v) { WriteStdUShort(static_cast<uint16_t>(v)); }
    void Pad() { Value(uint8_t{0}); }
};

// Reads each field from its file form through `Source`: the stream's typed
// reads (LittleEndianReader) or bytes known to be all there (the run reader).
template <typename Source>
struct LittleEndianReaderOf {
    Source in;

    void Value(uint8_t& v) { in.Byte(&v); }
    void Value(int16_t& v) { in.Short(&v); }
    void Value(uint16_t& v) { in.UShort(&v); }
    void Value(int32_t& v) { in.Long(&v); }
    void Value(uint32_t& v) { in.ULong(&v); }
    void Value(float& v) { in.Float(&v); }
    void Value(FloatPoint& p)
    {
        Value(p.floatH);
        Value(p.floatV);
    }
    void Value(Float3DPoint& p)
    {
        Value(p.floatH);
        Value(p.floatV);
        Value(p.floatD);
    }
    void Value(FloatRect& r)
    {
        Value(r.floatTop);
        Value(r.floatLeft);
        Value(r.floatBottom);
        Value(r.floatRight);
    }
    void Value(RGBColor& c)
    {
        Value(c.red);
        Value(c.green);
        Value(c.blue);
    }
    void Value(ShortPoint& p)
    {
        Value(p.x);
        Value(p.y);
    }
    void Value(LOGFONT& font) { in.Font(&font); }
    template <std::size_t N>
    void Value(char (&text)[N])
    {
        in.Bytes(text, N);
        text[N - 1] = '\0';
    }
    template <typename T, std::size_t N>
    void Value(T (&values)[N])
    {
        for (T& v : values)
            Value(v);
    }
    void UnsignedValue(int16_t& v)
    {
        auto bits = static_cast<uint16_t>(v);
        in.UShort(&bits);
        v = static_cast<int16_t>(bits);
    }
    void Pad()
    {
        uint8_t skipped = 0;
        in.Byte(&skipped);
    }
};

// The stream's typed reads: a read past the end leaves the field as it was
// and marks the stream failed.
struct LittleEndianStreamSource {
    void Byte(uint8_t* v) { ReadSome(v, 1); }
    void Short(int16_t* v) { ReadStdShort(v); }
    void UShort(uint16_t* v) { ReadStdUShort(v); }
    void Long(int32_t* v) { ReadStdLong(v); }
    void ULong(uint32_t* v) { ReadStdULong(v); }
    void Float(float* v) { ReadStdFloat(v); }
    void Font(LOGFONT* font) { ApplePortReadLOGFONT(font); }
    void Bytes(char* to, std::size_t n) { ReadSome(to, n); }
};
using LittleEndianReader = LittleEndianReaderOf<LittleEndianStreamSource>;

// Bytes that TakeFixedRun answered for a whole record, decoded in order with
// no check or call per field: what LittleEndianReader reads from them.
struct LittleEndianRunSource {
    const uint8_t* at;

    template <typename T>
    [[gnu::always_inline]] T Bits()
    {
        T bits;
        std::memcpy(&bits, at, sizeof bits);
        at += sizeof bits;
        return byte_stream_detail::LittleEndianOrder(bits);
    }
    void Byte(uint8_t* v) { *v = *at++; }
    void Short(int16_t* v) { *v = static_cast<int16_t>(Bits<uint16_t>()); }
    void UShort(uint16_t* v) { *v = Bits<uint16_t>(); }
    void Long(int32_t* v) { *v = static_cast<int32_t>(Bits<uint32_t>()); }
    void ULong(uint32_t* v) { *v = Bits<uint32_t>(); }
    void Float(float* v) { *v = std::bit_cast<float>(Bits<uint32_t>()); }
    void Font(LOGFONT* font)
    {
        DecodeLOGFONT(at, font);
        at += kLOGFONTFileSize;
    }
    void Bytes(char* to, std::size_t n)
    {
        std::memcpy(to, at, n);
        at += n;
    }
};
using LittleEndianRunReader = LittleEndianReaderOf<LittleEndianRunSource>;
