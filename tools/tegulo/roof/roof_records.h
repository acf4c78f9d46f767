#pragma once
// The records that the roof skeleton, the section builder and the trimming
// share: outline points, upper-floor wall regions and roof sections.
//
// A section's points are world plan coordinates (x, z); heights are not kept:
// the panel drawn from a section takes its slope from the pitch and its eave.

struct VertexPoint {
    float x = 0.0f;
    float y = 0.0f;  // 0 in outlines and sections; the wall point's height in wall regions
    float z = 0.0f;
    long shapeCode = 0;  // outline points: shape code of the wall segment starting here (1 gable)
    bool isKind10 = false;
    bool isValid = false;  // outline points: the outline turns here; only these become corners
};

// The outline of one closed exterior wall structure of an upper floor.
struct WallBoundary {
    VertexPoint* points = nullptr;  // owned by the list that holds the boundary
    long count = 0;
};

struct RoofSection {
    bool drawPanel = false;
    bool lockPanel = false;
    bool trimPanels = false;
    float centreX = 0.0f;
    float centreZ = 0.0f;
    float pitch = 0.0f;  // rise per 12 units of run
    float eaveStartX = 0.0f;
    float eaveStartZ = 0.0f;
    float eaveEndX = 0.0f;
    float eaveEndZ = 0.0f;
    float baseElevation = 0.0f;
    float soffitDepth = 0.0f;
    short floorNumber = 0;
    long pointCount = 0;
    long shapeCode = 0;
    long ownerWallID = 0;
    VertexPoint* points = nullptr;  // owned by whoever made the section
    // A piece clipped out of a section: the whole section's outline, which
    // alone tells on which side of the eave the roof rises (a piece away
    // from the eave does not reach it). Null for a section drawn whole.
    const VertexPoint* unclippedPoints = nullptr;
    long unclippedCount = 0;
};

// The eaves outline of one wall structure, relative to its centre with z
// turned over, and the template of its sections.
struct RoofOutline {
    VertexPoint* points = nullptr;
    long count = 0;
    bool isClockwise = false;
    RoofSection section;
};

// Shape code of a gable-shaped wall segment.
constexpr long kGableShapeCode = 1;
