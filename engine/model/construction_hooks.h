#pragma once
// What the engine asks of the 3D construction: building the 3D pieces of an
// object and re-placing its attachments, turning and moving the facet data of
// imported meshes, the skylight and deck-step helpers, and the carving of
// openings and roof holes that the scene build asks for.
//
// Each entry is filled by the library that builds it (engine/construct3d,
// engine/openings3d, engine/tracking for the updaters that belong to the
// tracking tools); until then it holds a recording default (hooks.h) that
// answers "nothing done". Callers that rebuild a whole object go through
// Rebuild3D (rebuild_3d.h), which picks the entries by kind.

#include "engine/model/objects.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct DocumentModel;
struct Float3DRect;
struct FloatRect;
struct Objex;
struct Plane;
struct Poinz;
struct TransformRecord;

struct ConstructionHooks {
    // Rebuilders of the 3D pieces of one object, by kind; each ignores other kinds.
    void (*Update3DWall)(Objex* wall);
    // Brings the current layer's wall dimensions up to date, then re-fits
    // every attachment of a wall to its segment, removing (with one notice)
    // those that no longer fit; answers how many were removed (null: only the
    // dimensions). Callers rebuild and redraw the wall themselves.
    int (*UpdateAllWallAttachments)(Objex* wall);
    // Rebuilds the pieces of a custom door or window (styles 512 and 626)
    // from the part lists of its definition, fitted to the opening.
    int (*UpdateCustomAttachment)(Objex* opening);
    // Builds the frame pieces that a read left owed on a door or window
    // (FirstFramePiece), through the frame builder in force.
    int (*BuildOwedFrame)(Objex* opening);
    void (*Update3DRoof)(Objex* roof);
    void (*Update3DRoofPanel)(Objex* panel);
    void (*Update3DCeiling)(Objex* ceiling);
    void (*Update3DDeck)(Objex* deck);
    void (*Update3DFloorSkirting)(Objex* object);
    void (*Update3DPath)(Objex* path);
    void (*UpdateEdgingObject)(Objex* edging);
    void (*UpdateFenceObject)(Objex* fence);
    void (*UpdateStairObject)(Objex* staircase);
    void (*UpdateRailObject)(Objex* railing);
    void (*Update3DPhoto)(Objex* photo);
    void (*Update3DTopoCutoutDepthObject)(Objex* excavation);
    // Re-attaches the 3D symbol pieces of a fixed component's piece.
    void (*UpdateFixedComponent)(Objex* piece);
    // Re-places the skylights and dormers of a roof or roof panel.
    void (*UpdateAllRoofAttachments)(Objex* roof);
    // Sets the elevation of a cabinet piece (and of the selected pieces below
    // it) from its cabinet.
    void (*AdjustTheCabinetObjectElevation)(Objex* object);

    // Facet data of imported mesh groups: widen a 3D box by the facet
    // vertices, and follow the transforms of the group's points.
    void (*DoGetFacet3DBounds)(Objex* group, bool selectedOnly, Float3DRect* box);
    void (*RotateFacetList)(Objex* object, const TransformRecord* record);
    void (*TranslateFacetList)(Objex* object, const TransformRecord* record);
    void (*FlipFacetData)(Objex* object, bool aboutVerticalLine);
    void (*FlipPlanObjectFacetList)(Objex* object, int32_t command);
    // Moves the facet vertices of a mesh group as a nudge moves points.
    void (*NudgeFacetData)(Objex* group, float step, int direction);

    // The outline of a custom skylight after it was turned.
    void (*GetCustomSkylightBounds)(Objex* skylight, FloatRect* bounds);
    void (*CreateCustomSkylightBoundsPoints)(Objex* skylight, const FloatRect* bounds);
    // Plan symbols of a custom skylight, centred at (x, z); value is its rotation.
    void (*CreateCustomSkylightSymbols)(Objex* skylight, float x, float z, float value);
    // One filler piece of a plain skylight: flag 1 the top, 0 the bottom.
    void (*CreateSkylightFillerPlane)(Objex* skylight, int flag);

    // Joins the wall at its end point with another wall of the current layer
    // that ends there; answers the wall that results (the given wall when
    // nothing was joined, null when no wall is left).
    Objex* (*ConnectWallPoint)(Objex* wall, Poinz* point);
    // Adds a deck-step attachment on the edge from a to b as the deck's last
    // child; answers nonzero when it added one.
    int (*AddDeckSteps)(Objex* deck, Poinz* a, Poinz* b);

    // ---- carving while the scene is built ----
    // The scene build holds the face being built in gCurPlaneObject and the
    // plan object in gBase2DObject (engine/construct3d/scene_list.h).
    // Masks the wall's doors, windows and accessories out of one side face of
    // its solid (corners: bottom and top of the face's first edge, bottom and
    // top of its second; faceIndex counts from the ring's first point) and
    // adds their reveals and trim. The face stays in gCurPlaneObject; the scene
    // build appends it afterwards when it still has polygons.
    void (*CarveWindowsAndDoors)(Objex* solid, Objex* wall, Poinz* bottom1, Poinz* top1, Poinz* bottom2,
                                 Poinz* top2, int32_t faceIndex, Plane* face);
    // Cuts the skylights and dormer cut-outs that stand on one face of a
    // four-point roof (faceNumber: the face piece's subtype) out of the face's
    // appended polygons and adds their trim: top 1 the upper surface, 0 the
    // underside.
    void (*CarveAllRoofAttachments)(Objex* roof, Plane* polygons, int32_t faceNumber, int top);
    // The same for every skylight and dormer cut-out of a roof panel: top 1
    // the cap of the panel's last ring, 0 that of its first.
    void (*CarveAllRoofPanelAttachments)(Objex* panel, Plane* polygons, int top);
};

// Completing the walls of a read, each UpdateAllWallAttachments would measure
// every wall dimension of the current layer again: a read of n walls would
// cost n passes over the layer. While a DeferredWallDimensions lives, the
// entry re-fits only the wall's own attachments and owes the measurement;
// when the outermost one ends, the owed measurement runs once
// (UpdateAllWallAttachments with no wall). A measurement reads only the walls
// as they stand, so the result is the one that measuring after every wall
// leaves.
class DeferredWallDimensions {
public:
    // With `noteAppended` (a read large enough to leave the processor's
    // caches) the outermost one notes what the read keeps (AppendedObjects,
    // KeptWallsOf).
    explicit DeferredWallDimensions(bool noteAppended = false);
    ~DeferredWallDimensions();
    DeferredWallDimensions(const DeferredWallDimensions&) = delete;
    DeferredWallDimensions& operator=(const DeferredWallDimensions&) = delete;
    // For the entry: true, and the measurement owed, while one lives.
    static bool Defer();
    // The document current when the outermost one began (null while none
    // lives): the owed measurement runs on it.
    static const DocumentModel* Document();
    // The top-level objects a read keeps while one noting lives, in that
    // order, each noted once it is complete (a dropped one never is), with a
    // wall's first two points (null for any other kind), so that the
    // measurement's walk of a layer can ask for the records it reaches some
    // steps on (its list can only be followed link by link, each link
    // waiting on memory in a large design). Only addresses to ask for, never
    // read through: an entry that is gone or out of place costs a fetch,
    // never a result.
    struct Appended {
        Objex* object;
        const Poinz* first;
        const Poinz* second;
    };
    static void NoteAppended(Objex* object);
    static const std::vector<Appended>& AppendedObjects();
    // Whether the objects read are noted (NoteAppended does nothing
    // otherwise): asked inline, as a read asks it for every object.
    static bool Noting() { return noting_; }

    // The walls a noting read kept on the first layer it kept an object on,
    // with their segments and wall dimensions taken as each wall was noted,
    // while its points and children were still in the caches: the
    // measurement reads them in place of a walk of the layer, its walls'
    // points and children, all long gone from the caches in a large design.
    // That rests on what a read does: the completion of an object changes
    // only that object and its children, so a wall's points, children and
    // links stand as they stood when it was noted. What is cheap is
    // checked: the layer's objects are still exactly those noted, link by
    // link (so none was added, dropped or moved, by the read or since), and
    // the model has not changed since the read noted its last object.
    struct KeptSegment {
        Objex* wall;
        const Poinz* first;  // the segment's start, as the wall's points run
        const Poinz* second;
        float x1, z1, x2, z2;
    };
    // A wall dimension among a kept wall's children (as each wall was noted,
    // when its children were still at hand too).
    struct KeptDimension {
        Objex* dimension;
        Objex* wall;
    };
    struct KeptWalls {
        // The layer's top-level objects; the walls are those with a first point.
        std::span<const Appended> objects;
        std::span<const KeptSegment> segments;  // in wall and point order
        std::span<const KeptDimension> dimensions;  // in wall and child order
    };
    // For the owed measurement, before it changes anything: the walls of
    // `layer` as the read kept them, or nothing when they cannot be vouched
    // for (another layer, a read that did not note or could not keep up,
    // objects linked or unlinked since, any change of the model since).
    static std::optional<KeptWalls> KeptWallsOf(const Layer* layer);
    // Under it (the tests), each use of the kept walls is compared with a walk
    // of the layer, and a difference aborts.
    static void SetKeptWallsVerified(bool verified);
    static bool KeptWallsVerified();

private:
    static inline bool noting_ = false;
    friend struct DeferredWallDimensionsState;
};

// The end of the wall segment that starts at `point`: the next point, the
// first after a closed wall's last; null where no segment starts (an open
// wall's last point, a closed wall of one point).
inline Poinz* WallSegmentEnd(const Objex* wall, const Poinz* point)
{
    Poinz* end = point->next ? point->next : (wall->closed ? wall->firstPoint : nullptr);
    return end != point ? end : nullptr;
}

// The entries in force, and the recording defaults.
extern constinit ConstructionHooks gConstructionHooks;
extern const ConstructionHooks kRecordingConstructionHooks;
