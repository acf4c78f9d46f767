#pragma once
// The component tool's setting in a test: the preview wall on a layer of its
// own outside the document (as the tool keeps it), one window of the custom
// style on it, and drawn outlines on the current floor.

#include "tests/engine/openings3d/openings_fixture.h"

#include <initializer_list>
#include <vector>

class ComponentTest : public CarvingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A drawn outline in the plan's x and z, with its kind and thickness.
    Objex* Draw(std::initializer_list<Vector3> points, bool closed, int32_t kind, float penWidth = 3.0f,
                float thickness = 1.0f);
    Objex* Draw(const std::vector<Vector3>& points, bool closed, int32_t kind, float penWidth = 3.0f,
                float thickness = 1.0f);
    // The same outline as a rectangle from (x0, z0) to (x1, z1), first edge along x.
    Objex* DrawRect(float x0, float z0, float x1, float z1, int32_t kind, float thickness = 1.0f);

    Layer* previewLayer = nullptr;
    Objex* wall = nullptr;
    Objex* window = nullptr;
};
