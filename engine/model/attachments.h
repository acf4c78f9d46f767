#pragma once
// Attachments: the doors, windows, deck steps, components and accessories that
// hang on a segment of their parent wall or deck. Each carries an
// AttachmentRecord whose startPoint (the anchor) names the segment's first point.

#include "engine/model/objects.h"

#include <cstdint>

struct AttachmentRecord;
struct Poinz;

// The record of a child that carries one, or null. Inline: a read's upkeep
// asks it of every door and window.
inline AttachmentRecord* GetAttachmentRecord(Objex* child)
{
    if (!child)
        return nullptr;
    switch (child->type) {
    case kDoorObj:
    case kWindowObj:
    case kDeckStepsObj:
    case kComponentObj:
    case kAccessoryObj:
        return static_cast<AttachmentRecord*>(child->typeData);
    default:
        return nullptr;
    }
}

bool SegmentContainsAttachments(Objex* object, Poinz* a, Poinz* b);
bool DoesPointContainAttachments(Objex* object, Poinz* point);
void DeleteWallSegmentAttachments(Objex* wall, Poinz* anchor);
void DeleteSegmentAttachments(Objex* object, Poinz* a, Poinz* b);
void DeletePointAttachments(Objex* object, Poinz* point);
void VerifyObjectAttachments(Objex* wall);
void UpdateAttachmentsWithNewPoint(Objex* object, Poinz* oldPoint, Poinz* newPoint);

// For a custom texture (20000 and up) of the current document: its real width
// and height, held to 16 bits, into the scale pair beside every side slot that
// holds it, of every door and window of every wall and every skylight of
// every four-point roof and roof panel. Other textures change nothing.
void UpdateAllAttachmentsCustomTextureWH(int32_t textureID);
