#pragma once
// Pieces of the paged layout of DWG 2004 files: the LZ77 variant that packs
// each page, the page checksum, and the mask over the file-header page.
// Decompression checks every read and every copy against the input left and
// the output size the page header states, and throws DwgError otherwise.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cadkit {

// Appends `in`, packed, to `out`, ending with the stream's terminator.
// Inputs of 1 to 3 bytes have no encoding and throw InvalidArgument.
void DwgCompress(std::span<const uint8_t> in, std::vector<uint8_t>& out);

// Unpacks `in` into `out`, which must come out exactly filled: a stream that
// would write more, copy from before the start, run past its input or stop
// short raises the kit's error.
void DwgDecompress(std::span<const uint8_t> in, std::span<uint8_t> out);

// Two pages at once, with the same checks and results as one after the
// other: each token's place depends on the one before, so interleaving two
// independent pages keeps the processor busy while either waits.
void DwgDecompressTwo(std::span<const uint8_t> in0, std::span<uint8_t> out0, std::span<const uint8_t> in1,
                      std::span<uint8_t> out1);

// The Adler-style checksum of page headers and page data, continued from `seed`.
uint32_t DwgPageChecksum(std::span<const uint8_t> bytes, uint32_t seed);

// The byte sequence the file-header page is XORed with (0x6C bytes).
constexpr size_t kDwgHeaderMaskSize = 0x6C;
std::span<const uint8_t, kDwgHeaderMaskSize> DwgHeaderMask();

// One named section of a 2004 file ("AcDb:Header", ...) with its unpacked bytes.
struct DwgNamedSection {
  std::string name;
  std::vector<uint8_t> data;
};

// A whole 2004 file: the 0x100-byte start with the masked header page, the
// sections cut into packed data pages, then the section map and the page map.
std::vector<uint8_t> WriteDwgPagedFile(const std::vector<DwgNamedSection>& sections);

// The named sections of a 2004 file. Every size, offset, page number and
// checksum is checked before use; damage raises the kit's error.
std::vector<DwgNamedSection> ReadDwgPagedFile(std::span<const uint8_t> file);

}  // namespace cadkit
