#pragma once
// Attachments: the doors, windows, deck steps, components and accessories that
// hang on a segment of their parent wall or deck. Each carries an
// AttachmentRecord whose startPoint (the anchor) names the segment's first point.

struct AttachmentRecord;
struct Objex;
struct Poinz;

// The record of a child that carries one, or null.
AttachmentRecord* GetAttachmentRecord(Objex* child);

bool SegmentContainsAttachments(Objex* object, Poinz* a, Poinz* b);
bool DoesPointContainAttachments(Objex* object, Poinz* point);
void DeleteWallSegmentAttachments(Objex* wall, Poinz* anchor);
void DeleteSegmentAttachments(Objex* object, Poinz* a, Poinz* b);
void DeletePointAttachments(Objex* object, Poinz* point);
void VerifyObjectAttachments(Objex* wall);
void UpdateAttachmentsWithNewPoint(Objex* object, Poinz* oldPoint, Poinz* newPoint);
