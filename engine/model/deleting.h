#pragma once
// Removing objects and layers from a design, with everything they own.
//
// An object owns its points (and a wall's points their trim records), its
// children, its companions, its typeData (see type_data.h), its plant data, its
// name, its cached path, a photo's path text and a text object's style block;
// DeleteObj frees all of it. What an object only points to is left alone.

#include "engine/model/replaceable.h"

#include <cstddef>
#include <cstdint>

struct DocumentModel;
struct Layer;
struct Objex;
struct Poinz;

// Takes the object out of the list that holds it; prev, next and layer are
// cleared, parent stays. Answers the object.
Objex* UnlinkObject(Objex* object);

// Deletes an object and everything it owns.
void DeleteObj(Objex* object);
// Deletes every object of a list that its owner holds and has already let go
// of (a child list taken off its parent, a record's part or piece list). Each
// is detached first, so deleting it cannot touch a list it is no longer in.
void DeleteObjectList(Objex* first);
// The delete command for one object: a wall with some but not all points
// selected loses the selected segment; anything else is deleted whole.
void DeleteObjItem(Objex* object);
// True when the delete command removes the whole object.
bool DeleteEntireWallObject(Objex* object);
// Finds the first two selected points of a wall and deletes the attachments of
// the segment between them; false when there is no such pair.
bool DeleteWallSegmentObject(Objex* wall, Poinz** first, Poinz** second);

void DeleteObjectData(Objex* object);
void DeleteObjectPoints(Objex* object);

void DeleteLayerObjects(Layer* layer);
// Deletes every object of a document's layers when the document is thrown
// away whole (a scratch model, or the content a read replaced), leaving the
// layers empty. Nothing outside the document may hold one of its objects in a
// list: the objects are not unlinked one by one. The renderer, the tool's
// workbench object and the hint of an object's own layer outside the document
// still let go of it, as DeleteObj does.
void DeleteDesignObjects(DocumentModel* document);

// A large design's dispose walked ahead, while the design stays as it is (an
// open reads the file that replaces it): a worker thread follows the
// design's lists and notes, in the order DeleteDesignObjects frees them, the
// records it lets go and the objects whose freeing needs more. The dispose
// then runs down that list instead of chasing the design's links through
// memory, which is most of its time once the design is out of the cache.
// Between its start and the dispose (or its end) nothing may write the
// design, its objects, their points and records or its layers; only the
// worker reads them meanwhile. The record pools stay the dispose's alone.
class DesignDisposeWalk {
public:
    // Starts the walk of the document's design when the record pools hold
    // gDisposeWalkFromBlocks blocks or more (a smaller design is still
    // partly in the cache when it goes) and no other walk is open; else
    // nothing.
    explicit DesignDisposeWalk(const DocumentModel& document);
    // Waits for the walk, if it still runs; what it noted is dropped.
    ~DesignDisposeWalk();
    DesignDisposeWalk(const DesignDisposeWalk&) = delete;
    DesignDisposeWalk& operator=(const DesignDisposeWalk&) = delete;

    bool Started() const { return started_; }

private:
    friend bool DeleteDesignObjects(DocumentModel* document, DesignDisposeWalk& walk);
    bool started_ = false;
};
// From this many blocks held by the record pools together (tests set 0).
extern std::size_t gDisposeWalkFromBlocks;
// DeleteDesignObjects for the design the walk was started on, now held by
// `document` (swapped into it since): true when it ran from the walk, false
// when it freed the design as DeleteDesignObjects does (no walk, or the
// design's layers are no longer those walked).
bool DeleteDesignObjects(DocumentModel* document, DesignDisposeWalk& walk);
void HostDeleteLayer(Layer* layer);
extern Replaceable<void(Layer*)> DeleteLayer;

// Frees a wall point's trim record (held in leftTrim or rightTrim) with its
// profile objects; 0 is ignored.
void DeleteTrimRecord(intptr_t trim);
