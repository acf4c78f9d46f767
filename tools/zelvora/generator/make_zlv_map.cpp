// Draws the sun tool's world map, "Map.png", in the tool's band projection
// from the GSHHG coastlines that Debian's gmt-gshhg-low installs (GMT's
// binned shorelines in a netCDF-4 file). Only what these files use of the
// HDF5 container is read: the variables' object headers found through their
// link names, each variable one chunked dataset of one chunk, shuffled and
// deflated.
//
// usage: make_zlv_map <binned_GSHHS file> <output png>

#include "tools/zelvora/zlv_tables.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Keeps the whole file in memory and treats each address found in it as an offset from the first
// byte. Nothing is indexed ahead: each variable() call searches for the name, then follows the
// object header to the data.
class Container {
public:
    explicit Container(QByteArray bytes) : d_(std::move(bytes)) {}

    // The values of the named one-dimensional integer variable.
    std::optional<std::vector<int64_t>> variable(const char* name) const
    {
        const QByteArray key(name);
        // The name may also occur elsewhere in the file, so an occurrence counts only if the eight
        // bytes after it are the address of an "OHDR" block. The first such header decides the
        // result, even when its dataset cannot be read.
        for (qsizetype at = d_.indexOf(key); at >= 0; at = d_.indexOf(key, at + 1)) {
            const std::optional<uint64_t> header = u64(static_cast<std::size_t>(at + key.size()));
            if (header && isSignature(*header, "OHDR"))
                return dataset(*header);
        }
        return std::nullopt;
    }

private:
    // Written as a subtraction because at + n could wrap around for a damaged address; the first
    // test keeps the subtraction from going below zero.
    bool has(uint64_t at, uint64_t n) const { return at <= static_cast<uint64_t>(d_.size()) && n <= d_.size() - at; }
    // Reads n little-endian bytes, at most 8, or gives nothing when they run past the end of the
    // file.
    std::optional<uint64_t> uint(uint64_t at, int n) const
    {
        if (!has(at, static_cast<uint64_t>(n)))
            return std::nullopt;
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(d_[static_cast<qsizetype>(at) + i])) << (8 * i);
        return v;
    }
    std::optional<uint64_t> u64(uint64_t at) const { return uint(at, 8); }
    bool isSignature(uint64_t at, const char* sig) const
    {
        return has(at, 4) && std::memcmp(d_.constData() + at, sig, 4) == 0;
    }

    // The position and length of a message body, its own header already passed. The messages()
    // function lists only bodies that lie wholly in the file, so dataset() may dereference reads
    // that stay within size.
    struct Message {
        int type;
        uint64_t at;
        uint64_t size;
    };

    // The messages of a version-2 object header and its continuation blocks.
    std::vector<Message> messages(uint64_t header) const
    {
        std::vector<Message> out;
        // The flags byte follows the four signature bytes and the version byte.
        const std::optional<uint64_t> flagsValue = uint(header + 5, 1);
        if (!flagsValue)
            return out;
        const uint64_t flags = *flagsValue;
        // Two flags each insert optional fields before the size field, whose width of 1, 2, 4 or 8
        // bytes comes from the low two bits. With flags 0x22, the size field is 4 bytes at header
        // + 22 and the messages start at header + 26.
        uint64_t q = header + 6 + ((flags & 0x20) ? 16 : 0) + ((flags & 0x10) ? 4 : 0);
        const int sizeBytes = 1 << (flags & 3);
        const std::optional<uint64_t> size = uint(q, sizeBytes);
        if (!size)
            return out;
        q += static_cast<uint64_t>(sizeBytes);
        std::vector<std::pair<uint64_t, uint64_t>> blocks = {{q, *size}};
        const uint64_t extra = (flags & 0x4) ? 2 : 0;
        // The list grows while it is walked, hence the index instead of an iterator. The limit of
        // 64 blocks ends the walk if continuation blocks point at each other.
        for (std::size_t b = 0; b < blocks.size() && b < 64; ++b) {
            uint64_t p = blocks[b].first;
            const uint64_t end = blocks[b].first + blocks[b].second;
            // These bounds make the two dereferences below valid, as type and length take three of
            // the four bytes tested.
            while (p + 4 + extra <= end && has(p, 4)) {
                const int type = static_cast<int>(*uint(p, 1));
                const uint64_t length = *uint(p + 1, 2);
                p += 4 + extra;
                if (!has(p, length))
                    break;
                out.push_back({type, p, length});
                if (type == 0x10) {
                    const std::optional<uint64_t> at = u64(p);
                    const std::optional<uint64_t> n = u64(p + 8);
                    // The block's length includes its four signature bytes and a four-byte
                    // checksum at the end: a block of 100 bytes holds 92 bytes of messages,
                    // starting at its address plus 4.
                    if (at && n && isSignature(*at, "OCHK") && *n >= 8)
                        blocks.push_back({*at + 4, *n - 8});
                }
                p += length;
            }
        }
        return out;
    }

    std::optional<std::vector<int64_t>> dataset(uint64_t header) const
    {
        // Messages may come in any order, so the loop just collects facts and the reading waits
        // until all have been seen. A value still 0 afterwards means that its message was absent
        // or not of a kind read here.
        int elementSize = 0;
        bool isSigned = false;
        uint64_t count = 0;
        uint64_t tree = 0;
        bool shuffled = false;
        bool deflated = false;
        uint64_t contiguousAt = 0;
        uint64_t chunkElements = 0;
        for (const Message& m : messages(header)) {
            if (m.type == 0x03 && m.size >= 8) {
                isSigned = (*uint(m.at + 1, 1) & 0x08) != 0;
                // A size too large for int, or otherwise absurd, is caught by the range check
                // after the loop.
                elementSize = static_cast<int>(*uint(m.at + 4, 4));
            } else if (m.type == 0x01 && m.size >= 16) {
                // Version 1 keeps five reserved bytes before the sizes, version 2 none.
                count = *u64(m.at + (*uint(m.at, 1) == 1 ? 8 : 4));
            } else if (m.type == 0x08 && m.size >= 18 && *uint(m.at, 1) == 3 && *uint(m.at + 1, 1) == 1) {
                contiguousAt = *u64(m.at + 2);
            } else if (m.type == 0x08 && m.size >= 15 && *uint(m.at, 1) == 3 && *uint(m.at + 1, 1) == 2) {
                // The eight-byte tree address follows version, class and a dimension count; the
                // four bytes after it are the chunk's first dimension, in elements. Together they
                // end at byte 15, the size tested above.
                tree = *u64(m.at + 3);
                chunkElements = *uint(m.at + 11, 4);
            } else if (m.type == 0x0B && m.size >= 2) {
                // Version 1: eight bytes, then per filter its id, name length,
                // flags and value count, the name and values padded to 8;
                // version 2: no padding, and a name only for ids from 256.
                const uint64_t version = *uint(m.at, 1);
                const uint64_t filters = *uint(m.at + 1, 1);
                uint64_t p = m.at + (version == 1 ? 8 : 2);
                // Eight bytes cover the longest fixed part of a filter entry, so the reads of id,
                // name length and value count cannot come back empty.
                for (uint64_t f = 0; f < filters && has(p, 8); ++f) {
                    const uint64_t id = *uint(p, 2);
                    uint64_t q = p + 2;
                    uint64_t nameLength = 0;
                    if (version == 1 || id >= 256) {
                        nameLength = *uint(q, 2);
                        q += 2;
                    }
                    const uint64_t values = *uint(q + 2, 2);
                    q += 4;
                    if (version == 1) {
                        // Name and values are each padded to eight bytes: a name length of 5 with
                        // one value moves on by 8 + 4 + 4 = 16 bytes.
                        q += (nameLength + 7) / 8 * 8 + 4 * values + ((values % 2) ? 4 : 0);
                    } else {
                        q += nameLength + 4 * values;
                    }
                    // Just these two filters are undone below; entries with other ids are stepped
                    // over.
                    shuffled = shuffled || id == 2;
                    deflated = deflated || id == 1;
                    p = q;
                }
            }
        }
        // Element sizes up to eight bytes fit the 64-bit result. A count of 0 also covers a header
        // that had no usable dataspace message.
        if (elementSize <= 0 || elementSize > 8 || count == 0)
            return std::nullopt;
        if (contiguousAt) {
            if (!has(contiguousAt, count * static_cast<uint64_t>(elementSize)))
                return std::nullopt;
            // The slice runs on to the end of the file, but Values reads no more than the bytes
            // checked above.
            return Values(d_.mid(static_cast<qsizetype>(contiguousAt)), count, elementSize, isSigned);
        }
        if (!tree || !isSignature(tree, "TREE"))
            return std::nullopt;
        // The chunks, in the order of their keys (leaves of the v1 B-tree).
        const uint64_t bytes = count * static_cast<uint64_t>(elementSize);
        const uint64_t chunkBytes = chunkElements * static_cast<uint64_t>(elementSize);
        // Also reached when the first chunk dimension is 0.
        if (chunkBytes == 0)
            return std::nullopt;
        // Filled with zeros, so elements that no chunk covers read as 0.
        QByteArray all(static_cast<qsizetype>(bytes), '\0');
        std::vector<uint64_t> nodes = {tree};
        // The tree is walked level by level through a growing list, and the cap on nodes ends the
        // walk if a damaged tree refers back to itself.
        for (std::size_t n = 0; n < nodes.size() && n < 4096; ++n) {
            const uint64_t node = nodes[n];
            if (!isSignature(node, "TREE") || *uint(node + 4, 1) != 1)
                return std::nullopt;
            const uint64_t level = *uint(node + 5, 1);
            const uint64_t entries = *uint(node + 6, 2);
            for (uint64_t k = 0; k < entries; ++k) {
                // Entries start after a 24-byte node header and take 32 bytes each, a 24-byte key
                // and then the child address. Entry 1 has its key at node + 56, its element offset
                // at node + 64 and its child at node + 80.
                const uint64_t key = node + 24 + k * 32;
                const std::optional<uint64_t> size = uint(key, 4);
                const std::optional<uint64_t> offset = u64(key + 8);
                const std::optional<uint64_t> child = u64(key + 24);
                if (!size || !offset || !child)
                    return std::nullopt;
                // Above the leaves a child is another node, not chunk data, so it is queued for a
                // later turn.
                if (level > 0) {
                    nodes.push_back(*child);
                    continue;
                }
                if (!has(*child, *size))
                    return std::nullopt;
                QByteArray chunk = d_.mid(static_cast<qsizetype>(*child), static_cast<qsizetype>(*size));
                if (deflated) {
                    // The file holds a bare zlib stream, while qUncompress expects the unpacked
                    // length in front as four big-endian bytes. A chunk of 1000 bytes gets 00 00
                    // 03 E8.
                    QByteArray framed(4, '\0');
                    for (int i = 0; i < 4; ++i)
                        framed[i] = static_cast<char>((chunkBytes >> (8 * (3 - i))) & 0xFF);
                    chunk = qUncompress(framed + chunk);
                }
                // Each chunk must unpack to its full size, even a last one that reaches past the
                // data. This also catches a failed qUncompress, which returns an empty array.
                if (static_cast<uint64_t>(chunk.size()) < chunkBytes)
                    return std::nullopt;
                // Done after inflating, because the bytes were shuffled before they were
                // compressed.
                if (shuffled) {
                    QByteArray plain(static_cast<qsizetype>(chunkBytes), '\0');
                    // Shuffled data holds the first byte of every element, then every second byte,
                    // and so on. Three two-byte elements stored as a0 b0 c0 a1 b1 c1 become a0 a1
                    // b0 b1 c0 c1.
                    for (uint64_t i = 0; i < chunkElements; ++i) {
                        for (int b = 0; b < elementSize; ++b)
                            plain[static_cast<qsizetype>(i * elementSize + b)] =
                                chunk[static_cast<qsizetype>(b * chunkElements + i)];
                    }
                    chunk = plain;
                }
                // Chunk offsets count elements. With 1000 two-byte values in chunks of 600, the
                // second chunk starts at byte 1200 and the copy is cut from 1200 to the 800 bytes
                // left.
                const uint64_t start = *offset * static_cast<uint64_t>(elementSize);
                if (start < bytes)
                    std::memcpy(all.data() + start, chunk.constData(), std::min(chunkBytes, bytes - start));
            }
        }
        const QByteArray& chunk = all;
        return Values(chunk, count, elementSize, isSigned);
    }

    // Joins little-endian bytes into 64-bit values. The caller must supply at least count *
    // elementSize bytes, as both calls in dataset() do.
    static std::vector<int64_t> Values(const QByteArray& chunk, uint64_t count, int elementSize, bool isSigned)
    {
        std::vector<int64_t> values(count);
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t v = 0;
            for (int b = 0; b < elementSize; ++b)
                v |= static_cast<uint64_t>(static_cast<uint8_t>(chunk[static_cast<qsizetype>(i * elementSize + b)]))
                     << (8 * b);
            // Extends the sign of narrower signed values: the two bytes FF FF become -1.
            // Eight-byte values are excluded because they need no extension and a shift by 64 is
            // undefined.
            if (isSigned && elementSize < 8 && (v >> (8 * elementSize - 1)) & 1)
                v |= ~uint64_t(0) << (8 * elementSize);
            values[i] = static_cast<int64_t>(v);
        }
        return values;
    }

    QByteArray d_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_zlv_map <binned_GSHHS file> <output png>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_zlv_map: cannot read %s (gmt-gshhg-low)\n", argv[1]);
        return 1;
    }
    const Container shore(file.readAll());
    const auto binSize = shore.variable("Bin_size_in_minutes");
    const auto binsAcross = shore.variable("N_bins_in_360_longitude_range");
    const auto segmentsInBin = shore.variable("N_segments_in_a_bin");
    const auto firstSegment = shore.variable("Id_of_first_segment_in_a_bin");
    const auto segmentInfo = shore.variable("Embedded_npts_levels_exit_entry_for_a_segment");
    const auto firstPoint = shore.variable("Id_of_first_point_in_a_segment");
    const auto dx = shore.variable("Relative_longitude_from_SW_corner_of_bin");
    const auto dy = shore.variable("Relative_latitude_from_SW_corner_of_bin");
    // All eight variables must be readable before drawing starts. A bin count of 0 or less is
    // refused because the bin number is divided by it below. The message prints a 1 or 0 for each
    // variable, in the order they are read above.
    if (!binSize || !binsAcross || !segmentsInBin || !firstSegment || !segmentInfo || !firstPoint || !dx || !dy ||
        binSize->empty() || binsAcross->empty() || (*binsAcross)[0] <= 0) {
        std::fprintf(stderr, "make_zlv_map: %s holds no binned shorelines this program reads (%d%d%d%d%d%d%d%d)\n", argv[1],
                     !!binSize, !!binsAcross, !!segmentsInBin, !!firstSegment, !!segmentInfo, !!firstPoint, !!dx, !!dy);
        return 1;
    }
    // From minutes to degrees, so a value of 600 gives bins of 10 degrees.
    const double size = static_cast<double>((*binSize)[0]) / 60.0;
    const int64_t across = (*binsAcross)[0];

    const QRectF bounds(0, 0, kZLVMapWidth, kZLVMapHeight);
    QImage map(kZLVMapWidth, kZLVMapHeight, QImage::Format_RGB32);
    map.fill(QColor(52, 88, 150));
    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(236, 226, 190), 1.0));
    int drawn = 0;
    for (std::size_t bin = 0; bin < segmentsInBin->size() && bin < firstSegment->size(); ++bin) {
        // Bins run eastward from longitude 0 in rows counted from the north pole. With 10-degree
        // bins, 36 across, bin 37 is row 1, column 1, so its southwest corner is at latitude 70,
        // longitude 10.
        const double south = 90.0 - (static_cast<double>(bin / across) + 1.0) * size;
        const double west = static_cast<double>(bin % across) * size;
        for (int64_t s = 0; s < (*segmentsInBin)[bin]; ++s) {
            // The segments of a bin are numbered consecutively, so the first id and the count find
            // them all. Ids outside either segment table are skipped.
            const int64_t segment = (*firstSegment)[bin] + s;
            if (segment < 0 || static_cast<std::size_t>(segment) >= segmentInfo->size() ||
                static_cast<std::size_t>(segment) >= firstPoint->size())
                continue;
            // The point count sits above the low nine bits, which are not used here: 5000 >> 9
            // gives 9 points.
            const int64_t points = (*segmentInfo)[static_cast<std::size_t>(segment)] >> 9;
            const int64_t first = (*firstPoint)[static_cast<std::size_t>(segment)];
            QPainterPath path;
            // True while the last point was placed on the map; previous has a meaning only then.
            bool open = false;
            double previous = 0.0;
            for (int64_t k = 0; k < points; ++k) {
                const int64_t i = first + k;
                if (i < 0 || static_cast<std::size_t>(i) >= dx->size() || static_cast<std::size_t>(i) >= dy->size())
                    break;
                // Offsets span the bin as 0 to 65535, and the cast to uint16_t restores those
                // above 32767 if they were read as negative. A stored -1 becomes 65535, the far
                // edge of the bin.
                double longitude = west + static_cast<double>(static_cast<uint16_t>((*dx)[static_cast<std::size_t>(i)])) / 65535.0 * size;
                const double latitude = south + static_cast<double>(static_cast<uint16_t>((*dy)[static_cast<std::size_t>(i)])) / 65535.0 * size;
                // Bins count longitude from 0 to 360, while the projection is given -180 to 180:
                // 190 becomes -170. A step from 179.9 to -179.9 then differs by 359.8, which the
                // 90-degree test below takes as a jump.
                if (longitude > 180.0)
                    longitude -= 360.0;
                const std::optional<QPointF> p =
                    ConvertLLToClientPoint(bounds, static_cast<float>(longitude), static_cast<float>(latitude));
                // A point without a place on the map breaks the line, so the next one that has a
                // place starts a new stroke instead of being joined across the gap.
                if (!p) {
                    open = false;
                    continue;
                }
                // A coast that crosses the date line goes on at the other edge.
                if (open && std::fabs(longitude - previous) < 90.0)
                    path.lineTo(*p);
                else
                    path.moveTo(*p);
                open = true;
                previous = longitude;
            }
            painter.drawPath(path);
            ++drawn;
        }
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    // An image without a single segment is treated as a failure, so a plain background is never
    // saved as the map.
    if (drawn == 0 || !map.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "make_zlv_map: no map written to %s\n", argv[2]);
        return 1;
    }
    return 0;
}
