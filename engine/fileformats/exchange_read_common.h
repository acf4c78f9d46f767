#pragma once
// What the tool's reader and the host's reader of a returned file share: the
// group brackets of the object section and the tool data blocks.

#include <cstdint>
#include <vector>

struct CabinetState;
struct Layer;
struct Objex;

// The open group of an object section (302 ... 303, 306 ... 307): objects read
// while a group is open become its members.
class ExchangeGroupReader {
public:
    bool InGroup() const { return inGroup_; }
    Objex* OpenGroupObject() const { return openGroup_; }

    // Places an object just read: inside an open group it becomes the group's
    // last member. False when it has nowhere to go (the open group was
    // deleted, or no layer outside a group); the caller drops it.
    bool Place(Objex* object, Layer* layer);
    // Remembers the object just read (null when none was).
    void ObjectRead(Objex* object) { lastObject_ = object; }
    // Deletes an object of the read, forgetting it first, so that a later
    // 302 cannot reopen it.
    void Delete(Objex* object);

    // 302: the object read just before becomes the open group; answers it.
    // With none (the record was refused, or a bracket came last) no group is
    // open and the objects that follow are placed as outside a group.
    Objex* OpenGroup();
    // 306 with the state read after it (owned from here on): the object just
    // read becomes a cabinet group with that state (or without type data when
    // there is none) and the open group.
    Objex* OpenCabinetGroup(CabinetState* state);
    // 303 (withFixedComponent) and 307: recomputes the open group's bounds,
    // for 303 rebuilds a fixed component that is its first member; answers
    // the group that was open.
    Objex* CloseGroup(bool withFixedComponent);

private:
    Objex* lastObject_ = nullptr;
    Objex* openGroup_ = nullptr;
    bool inGroup_ = false;
};

// Texture coordinates and point lengths of an object read.
void FinishReadObject(Objex* object);

// The tool data block section: tags until 601 or the end of the data, each
// block after a 600. False when a block is longer than the data. `unclosed`,
// when given, tells whether a block began and the data ended before the 601.
bool ReadPlugInBlocks(std::vector<std::vector<uint8_t>>* blocks, bool* unclosed = nullptr);
// Stores a block under a tool identifier in the current document, replacing
// the one it held.
void StoreBlock(std::vector<uint8_t> bytes, int32_t toolID);
