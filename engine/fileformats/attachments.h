#pragma once
// Attachment records of the document stream: the record of a door, window or
// other child of a wall or deck (current form and the old 60-byte form), the
// record of a skylight or dormer of a roof, and how an attachment names its
// wall segment in a file (by point indices).
//
// Readers answer false when the stream is damaged or cut short
// (StreamReadFailed() is then set). A reader without its record, attachment
// object or layer reads the whole record and throws it away, so the stream
// stays in step.

#include "engine/model/objects.h"
#include "engine/model/type_data.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;
struct RoofAttachmentRecord;

// True for the kinds of child of a wall or deck that keep an attachment
// record (a roof arrow keeps none).
inline bool CarriesAttachmentRecord(int16_t type) { return IsAttachmentType(type) && type != kRoofArrowObj; }
// A custom profile's objects, from its opening tag to its closing one: the
// last object read is kept in `profile` (the one before deleted). A label
// read there is dropped: it is never stored as a record, so it could not be
// written back.
bool ReadProfileObjects(Objex** profile, Layer* layer);
// The record of an attachment child of a wall or deck, or null.
AttachmentRecord* AttachmentRecordOf(const Objex* attachment);
// The record of a skylight or dormer child of a roof or roof panel, or null.
RoofAttachmentRecord* RoofAttachmentRecordOf(const Objex* attachment);

// Index of a point in the host's point list, counting from 0; 0 when the
// point is not in the list.
int32_t AnchorIndex(const Objex* host, const Poinz* point);
// The point at an index of the host's list; the first point when the index
// is outside the list.
Poinz* AnchorPoint(const Objex* host, int32_t index);

// The writers take the host to name the anchors by index; the records are
// not changed (except that palette references below 11000 take their
// entry's colour and scale, as the header does).
void WriteObjectAttachment(AttachmentRecord* record, const Objex* host);
// Leaves the two stored indices in startPoint and endPoint, for
// WallAttachmentsIndexToHdl.
bool ReadObjectAttachment(AttachmentRecord* record, Objex* attachment, Layer* layer);
// ReadObjectAttachment for a record, attachment and layer all given, in the
// form this processor takes: chosen once for a host's attachments.
using KeptAttachmentReader = bool (*)(AttachmentRecord* record, Objex* attachment, Layer* layer);
KeptAttachmentReader ReaderOfKeptAttachments();

void WriteObjectAttachment75(const AttachmentRecord* record, const Objex* host);
bool ReadObjectAttachment75(AttachmentRecord* record, Objex* attachment);
// The 60 little-endian bytes of the old form.
void ApplePortWritePaddedObjectAttachment75(const AttachmentRecord* record, const Objex* host);
bool ApplePortReadPaddedObjectAttachment75(AttachmentRecord* record);

void WriteRoofAttachment(RoofAttachmentRecord* record);
bool ReadRoofAttachment(RoofAttachmentRecord* record, Objex* attachment, Layer* layer);

// Turn the two point references of one attachment of a wall or deck into
// indices of the host's point list and back, in place. Between the two calls
// the fields hold indices, not points. Nothing for other hosts or
// attachments without a record.
void WallAttachmentsHdlToIndex(Objex* attachment, Objex* host);
void WallAttachmentsIndexToHdl(Objex* attachment, Objex* host);
void AllWallAttachmentsHdlToIndex(Objex* host);
void AllWallAttachmentsIndexToHdl(Objex* host);
// WallAttachmentsIndexToHdl for `first` and the children after it.
void WallAttachmentsIndexToHdlFrom(Objex* first, Objex* host);

// A wall's or deck's points by index, gathered in one walk, so that the
// indices of every attachment read for it are turned without a walk each.
// Valid while the host's point list stays as it was.
class AttachmentAnchors {
public:
    // Inline: a read gathers them for every wall.
    explicit AttachmentAnchors(Objex* host) : host_(host), first_(host ? host->firstPoint : nullptr)
    {
        for (Poinz* p = first_; p; p = p->next) {
            if (count_ == kRoom) {
                count_ = -1;
                return;
            }
            points_[count_++] = p;
        }
    }
    // WallAttachmentsIndexToHdl's turn of one record of the host's. Inline:
    // a read turns every door and window record as it reads it.
    void Turn(AttachmentRecord* record) const
    {
        record->startPoint = PointOf(record->startPoint);
        record->endPoint = PointOf(record->endPoint);
    }

private:
    static constexpr int32_t kRoom = 32;
    Poinz* PointOf(const Poinz* stored) const
    {
        const intptr_t value = reinterpret_cast<intptr_t>(stored);
        if (count_ >= 0)
            return value >= 0 && value < count_ ? points_[value] : first_;
        return PointOfLongHost(value);
    }
    Poinz* PointOfLongHost(intptr_t value) const;

    Objex* host_;
    Poinz* first_;  // the host's first point
    Poinz* points_[kRoom];
    int32_t count_ = 0;  // -1: a longer host, looked up point by point
};
