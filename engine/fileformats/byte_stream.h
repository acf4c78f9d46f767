#pragma once
// The one process-wide byte stream that every file reader and writer and the
// private clipboard go through. A file is taken into memory whole and consumed
// by a cursor; a file is written by appending to a memory buffer and creating
// the file in one piece at the end. One stream at a time, main thread only.
//
// Two families of typed values sit on top: big-endian (ReadShort, WriteLong...)
// for the document stream, little-endian ("Std") for the padded settings
// blocks and the exchange file. The file byte orders hold on any host.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// Whole content of the file being read, and the read cursor into it.
extern std::vector<uint8_t> gInDataBuffer;
extern uint32_t gInDataBufferPos;
// Content of the file being written.
extern std::vector<uint8_t> gOutDataBuffer;

// While gUseScrap is 1 the stream reads from and writes to gPrivateScrap at
// gScrapIndex instead of the file buffers. An empty gPrivateScrap means there
// is no clipboard content.
extern uint8_t gUseScrap;
extern std::vector<uint8_t> gPrivateScrap;
extern uint32_t gScrapIndex;

// Format version and platform code of the stream being read, and the format
// version the writers produce (11200 unless an export chose an older one).
extern int32_t sInputVersion;
extern int16_t sInputPlatform;
extern int32_t sWriteVersion;

// Raw bytes. ReadSome copies nothing and keeps the cursor when fewer than
// `length` bytes are left (or there is no clipboard content); it answers
// whether the bytes were copied. A null destination copies nothing.
bool ReadSome(void* dest, std::size_t length);
void WriteSome(const void* source, std::size_t length);

// Length of gInDataBuffer and the read cursor; section readers stop when the
// mark reaches the length.
uint64_t GetLength();
uint64_t GetMark();

// Bytes left to read in the current input: the clipboard content while
// gUseScrap is 1, the file buffer otherwise. Readers of fixed-size records
// check it before they start, so that they never stop half-way.
uint64_t StreamBytesLeft();

// Set when a read ran past the end of its buffer (file or clipboard) since the
// last input was taken in or the flag was cleared. Readers test it to refuse
// a damaged or truncated stream. A clipboard read should clear it first.
bool StreamReadFailed();
void ClearStreamReadFailure();
// Raised by a reader that finds a value it cannot trust (a length past the
// end, a count no buffer could hold), so that its callers refuse the stream.
void MarkStreamReadFailed();

// Big-endian values. A reader with a null destination reads nothing and
// yields 0. When the bytes are not there the destination keeps its value
// (and the returning readers return it).
int16_t ReadShort(int16_t* dest);
uint16_t ReadUShort(uint16_t* dest);
int32_t ReadLong(int32_t* dest);
void ReadULong(uint32_t* dest);
void ReadFloat(float* dest);

void WriteShort(int16_t value);
void WriteUShort(uint16_t value);
void WriteLong(int32_t value);
void WriteULong(uint32_t value);
void WriteFloat(float value);

// The float whose four bytes are those of `bits` in reverse order.
float SwapFloat(uint32_t bits);

// Little-endian ("Std") values, same rules as the big-endian family.
void ReadStdShort(int16_t* dest);
void ReadStdUShort(uint16_t* dest);
void ReadStdLong(int32_t* dest);
void ReadStdULong(uint32_t* dest);
void ReadStdFloat(float* dest);

void WriteStdShort(int16_t value);
void WriteStdUShort(uint16_t value);
void WriteStdLong(int32_t value);
void WriteStdULong(uint32_t value);
void WriteStdFloat(float value);

// Takes the whole file into gInDataBuffer with the cursor at 0 and clears the
// read failure flag. On any failure (missing, unreadable, a folder, larger
// than the cursor can address) answers false and leaves the stream as it was.
// A null or empty path fails.
bool ReadFileIntoStream(const std::filesystem::path& path);
bool ReadFileIntoStream(const char* path);

// Releases gInDataBuffer and puts the cursor back to 0. The reader of a file
// calls it when done, on its failure paths too.
void ReleaseInputStream();

// Starts a write: a fresh, empty gOutDataBuffer.
void BeginStreamWrite();

// Creates the file at `path` with the content of gOutDataBuffer, then releases
// the buffer. The content goes to a new file beside the target that replaces
// the target only once it is complete on disk, so a failed write (folder
// missing or read-only, disk full, buffer not complete) answers false and
// leaves an existing file at the path as it was.
bool WriteStreamToFile(const std::filesystem::path& path);
bool WriteStreamToFile(const char* path);
