#pragma once
// Little-endian byte input and output over one in-memory buffer, for the
// tool's two files. A read of more bytes than remain copies nothing, leaves
// the position and marks the reader failed, so a damaged file is seen once at
// the end of a walk instead of at every field.

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <string>

class ZLVByteReader {
public:
    ZLVByteReader(const char* data, std::size_t size) : data_(data), size_(size) {}
    explicit ZLVByteReader(const QByteArray& bytes)
        : data_(bytes.constData()), size_(static_cast<std::size_t>(bytes.size()))
    {
    }

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    bool failed() const { return failed_; }

    bool ReadSome(void* destination, std::size_t n)
    {
        if (n > remaining()) {
            failed_ = true;
            return false;
        }
        std::memcpy(destination, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool Skip(std::size_t n)
    {
        if (n > remaining()) {
            failed_ = true;
            return false;
        }
        pos_ += n;
        return true;
    }
    bool ReadI8(int8_t* value) { return ReadSome(value, 1); }
    bool ReadI16(int16_t* value) { return ReadLE(value); }
    bool ReadU16(uint16_t* value) { return ReadLE(value); }
    bool ReadI32(int32_t* value) { return ReadLE(value); }
    bool ReadF32(float* value)
    {
        uint32_t bits = 0;
        if (!ReadLE(&bits))
            return false;
        std::memcpy(value, &bits, 4);
        return true;
    }
    // Values that are only stepped over.
    int16_t I16()
    {
        int16_t v = 0;
        ReadI16(&v);
        return v;
    }
    int32_t I32()
    {
        int32_t v = 0;
        ReadI32(&v);
        return v;
    }

private:
    template <typename T>
    bool ReadLE(T* value)
    {
        unsigned char bytes[sizeof(T)];
        if (!ReadSome(bytes, sizeof(T)))
            return false;
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u = static_cast<U>(u | (static_cast<U>(bytes[i]) << (8 * i)));
        *value = static_cast<T>(u);
        return true;
    }

    const char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

class ZLVByteWriter {
public:
    void WriteSome(const void* source, std::size_t n)
    {
        bytes_.append(static_cast<const char*>(source), static_cast<qsizetype>(n));
    }
    void WriteI8(int8_t v) { WriteSome(&v, 1); }
    void WriteI16(int16_t v) { WriteLE(static_cast<uint16_t>(v)); }
    void WriteU16(uint16_t v) { WriteLE(v); }
    void WriteI32(int32_t v) { WriteLE(static_cast<uint32_t>(v)); }
    void WriteF32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        WriteLE(bits);
    }
    void WriteZeros(std::size_t n) { bytes_.append(static_cast<qsizetype>(n), '\0'); }
    const QByteArray& bytes() const { return bytes_; }

private:
    template <typename U>
    void WriteLE(U u)
    {
        char out[sizeof(U)];
        for (std::size_t i = 0; i < sizeof(U); ++i)
            out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
        WriteSome(out, sizeof(U));
    }

    QByteArray bytes_;
};

// Writes the bytes beside the target and renames them over it; the folder is
// made when missing. False with a reason on failure (the old file stays).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);
