#pragma once
// A document with one world inch per plan unit, walls along a line and
// openings hanging on them, and readers of the pieces they get.

#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "tests/support/engine_fixture.h"

#include <vector>

class OpeningsTest : public EngineTest {
protected:
    void SetUp() override;

    // A wall of two points on the current layer; thickness and floor depth in
    // world units (here plan units too).
    Objex* MakeWall(Vector3 from, Vector3 to, float thickness = 6.0f, float floorDepth = 0.0f);

    // An opening of the kind on the wall's first segment, centred at the
    // distance from its first point, with its two points on the wall line.
    Objex* MakeOpening(Objex* wall, int16_t type, int16_t style, float distance, float width, float height,
                       float elevation = 0.0f);

    static AttachmentRecord* Record(Objex* opening) { return static_cast<AttachmentRecord*>(opening->typeData); }
    static std::vector<Objex*> Pieces(Objex* opening);
    static std::vector<Objex*> List(Objex* first);
    static std::vector<Vector3> Points(const Objex* piece);

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
};

// Extent of a set of points along one axis.
struct Range {
    float low;
    float high;
};
Range RangeOf(const std::vector<Vector3>& points, float Vector3::*axis);

// OpeningsTest with the scene build and the carving installed and the 3D
// view shown: rebuilding a wall finishes its faces.
class CarvingTest : public OpeningsTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
