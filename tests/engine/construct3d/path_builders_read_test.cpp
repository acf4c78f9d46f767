// Railings, fences and edgings read from a saved document are built by the
// 3D construction, not by the recording stand-ins, and reach the scene.

#include "engine/construct3d/edging.h"
#include "engine/construct3d/fences.h"
#include "engine/construct3d/railings.h"
#include "engine/fileformats/document_file.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/piece_queries.h"

#include <filesystem>
#include <string>

namespace {

using PathBuildersReadTest = BuildTest;

TEST_F(PathBuildersReadTest, ReadObjectsGetTheirPiecesAndPlaneObjects)
{
    doc->itsDocState->splineSteps = 10;
    Objex* fence = OnLayer(kFenceObj, {{{0, 0, 0}, {100, 0, 0}}});
    fence->closed = 0;
    fence->textureID = kPicketFenceStyle;
    Objex* railing = OnLayer(kRailingObj, {{{0, 0, 50}, {100, 0, 50}}});
    railing->closed = 0;
    railing->param1 = 36.0f;
    railing->param2 = 6.0f;
    Objex* edging = OnLayer(kEdgingObj, {{{0, 0, 100}, {90, 0, 100}}});
    edging->closed = 0;

    const std::string path = ::testing::TempDir() + "path_builders_read.dsp";
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    std::filesystem::remove(path);

    struct Expect {
        int16_t type, pieceType;
        size_t pieces;
        const char* stand_in;
    };
    RenderAllLayers();
    for (const Expect& e : {Expect{kFenceObj, kFenceObj, 16, "UpdateFenceObject"},
                            Expect{kRailingObj, kBalusterPieceObj, 11, "UpdateRailObject"},
                            Expect{kEdgingObj, kEdgingObj, 5, "UpdateEdgingObject"}}) {
        SCOPED_TRACE(e.stand_in);
        Objex* read = nullptr;
        for (Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next)
            if (o->type == e.type)
                read = o;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(PiecesOf(read, e.pieceType).size(), e.pieces);
        EXPECT_EQ(shell.CountCalls(e.stand_in), 0);
        int planes = 0;
        for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
            planes += p->baseObject == read ? 1 : 0;
        EXPECT_GT(planes, 0);
    }
}

}  // namespace
