#pragma once
// The sun tool's own reader of the exchange file the host writes, and its
// writer of the result. The reader walks the whole host stream (settings,
// views, palettes, objects) to reach the tool's data block and keeps only
// the owner document, the version and platform, five design settings and
// the block; every count and length is bounded by the bytes left, and
// nesting by a fixed depth. The result is 256 bytes: header, an empty object
// section and the 236-byte block.

#include "tools/zelvora/byte_io.h"
#include "tools/zelvora/location_db.h"
#include "tools/zelvora/zlv_state.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

inline constexpr int32_t kZLVAuxletID = 128;
inline constexpr int32_t kZLVBlockID = 9000;
inline constexpr int32_t kZLVBlockSize = 236;

struct AZFHeader {
    int32_t ownerDocumentID = 0;
    int32_t version = 0;
    int16_t platform = 0;
    std::string text1;
    std::string text2;
};
extern AZFHeader gAZFHeader;

// What to do with a design place that differs from the database's place of
// the same name when the policy asks the user: 0 the design takes the
// database's, 1 the database takes the design's, anything else nothing.
using ZLVAskImport = std::function<int(const ZLVLocationRecord& databaseRecord, const ZLVLocationRecord& designRecord)>;

struct AZFReadContext {
    ZLVLocationDatabase* database = nullptr;
    QDateTime now;
    ZLVAskImport askImport;
};

// Reads the file into the globals; false when it is missing, of another
// version than 11000/12000, or has no valid sun block. The database may take
// the design's place.
bool ReadAZFFile(const QString& path, const AZFReadContext& context);
bool ReadAZFBytes(const QByteArray& bytes, const AZFReadContext& context);

// How far the last read got (tests): the stream position after the block's
// end tag, and the size of the stream.
struct AZFReadTrace {
    std::size_t endPosition = 0;
    std::size_t size = 0;
    bool docStateTagFound = false;
    // Tags of the object section that open no record (a reader out of step).
    int strayTags = 0;
    int objects = 0;
};
const AZFReadTrace& LastAZFReadTrace();

// The file left for the host, the selected place copied into the state first
// (null: the state's own).
QByteArray WriteAZFBytes(const ZLVLocationRecord* selected);
bool WriteAZFFile(const QString& path, const ZLVLocationRecord* selected, QString* error = nullptr);

// The 236 block bytes of the state, and back (false unless the id is 9000).
QByteArray WriteZLVBlock(const ZLVState& state);
bool ReadZLVBlock(ZLVByteReader& in, ZLVState& state);
