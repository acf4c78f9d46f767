#pragma once
// The export side's reader of the drawing record stream: every record of
// gOutDataBuffer becomes an entity of a kit database, on the layer "Velmor
// Layer <n>" of the record and in the linetype of its code. The reader checks
// every record's point count and every length it reads against the bytes that
// are left; at the first record it cannot trust it stops with false, and what
// it added before that stays in the database.
//
// The kit throws on failure: the caller of Read catches.

#include "platform/cadkit/colors.h"
#include "platform/cadkit/database.h"
#include "tools/common/cad/record_stream.h"

#include <cstdint>
#include <optional>
#include <string>

class VelmorRead {
public:
    // Told the share of the stream read so far (0 to 100) each time it grows.
    using Progress = void (*)(int percent);

    // Reads gOutDataBuffer from its start into `database`, dividing every
    // length by `scale` (stream units per drawing unit). True when the stream
    // was read to its end mark.
    bool Read(cadkit::Database& database, double scale, Progress progress = nullptr);

    // The linetype of a code, made in the database the first time it is used.
    cadkit::ObjectId AddLinestyle(long code);

private:
    bool ReadInt(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadPoint(cadkit::Point3d& point);
    std::optional<std::string> ReadString();
    void ReadHeader(VelmorObjectHeader& header);
    bool ReadRecord(int32_t type);

    bool ReadLine();
    bool ReadPolyline();
    bool ReadCircle();
    bool ReadArc();
    bool ReadText();
    bool ReadSolid();
    bool ReadPointEntity();

    // Puts a new entity into model space on the record's layer in its colour.
    // Entities are made in the database's own storage (makeObject): a
    // drawing's many are cheaper to make and to free there.
    template <class T>
    T* Append(cadkit::DbObject::Owned<T> entity, bool withLinetype);

    int32_t count_ = 0;
    cadkit::Database* database_ = nullptr;
    cadkit::BlockTableRecord* modelSpace_ = nullptr;  // looked up once a read
    double scale_ = 0.0;
    cadkit::ObjectId layer_;
    cadkit::ObjectId linetype_;
    int32_t layerNumber_ = 0;  // of layer_
    int32_t linetypeCode_ = 0; // of linetype_
    // The last pen colour's index: the nearest-colour search is the read's
    // costliest step, and a plan draws long runs in one pen.
    std::optional<cadkit::ColorRef> lastColor_;
    cadkit::EntityColor lastEntityColor_;  // of lastColor_
    VelmorObjectHeader header_;
    Progress progress_ = nullptr;
    int shownPercent_ = 0;
};
