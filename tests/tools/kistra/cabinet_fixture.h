#pragma once
// A cabinet built in a fresh imperial document (drawing scale 36: two plan
// units to the inch) from the wizard's defaults of a kind, with the built
// share folder's appliance models and the tool's object file reader.

#include "engine/fileformats/library_object_file.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tools/kistra/cabinet_appliances.h"
#include "tools/kistra/cabinet_defaults.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/replacements.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

// A piece's extent in the record's inches: plan x and z, and its band of heights.
struct Extent {
    float x1, x2, z1, z2, bottom, top;
};

class CabinetTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_TRUE(doc);
        gCurDocument = doc;
        settings = doc->itsDocState;
        settings->unitSystem = 3;
        settings->worldUnitCode = 1;
        settings->drawingScale = 36.0f;
        // The unit and the appliance are centred on the plan's origin.
        settings->lotBounds = {-500, -500, 500, 500};
        std::error_code ec;
        std::filesystem::create_directory_symlink(DOMISTO_BUILD_SHARE_DIR, roots.root() / "machine", ec);
        ASSERT_FALSE(ec) << ec.message();
        InstallKistraReplacements();
        gCurCabinetState = &state;
        WizardCabinet = &wizard;
    }
    void TearDown() override
    {
        ForgetApplianceModels();
        ObjectFileRead.Restore();
        EngineTest::TearDown();
    }

    // The wizard's defaults of the kind, as the wizard finishes them (the
    // toe-kick depth half its height), changed by `adjust`, then built.
    void Build(int32_t kind, int16_t appliance = 0, const std::function<void(CabinetState&)>& adjust = {})
    {
        SetCabinetDefaults(kind, appliance);
        state = wizard;
        state.kind = kind;
        state.applianceCode = appliance;
        state.toeKickDepth = state.toeKickHeight / 2;
        if (adjust)
            adjust(state);
        CreateCabinet();
        ResizeCabinet();
    }

    // Top-level objects of every layer.
    int TopLevelObjects() const
    {
        int n = 0;
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            for (Objex* o = layer->firstObject; o; o = o->next)
                ++n;
        return n;
    }

    static float Unit() { return ConvertWorldToScreen(1.0f, gCurDocument->itsDocState, false); }

    // The pieces of a part on the current layer, in index order.
    std::vector<Objex*> Pieces(int32_t part) const
    {
        std::vector<Objex*> pieces;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            if (o->type == kFloorObj && o->subtype == part)
                pieces.push_back(o);
        return pieces;
    }
    std::vector<Objex*> Appliance() const
    {
        std::vector<Objex*> pieces;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            if (o->type == kImportedSolidObj)
                pieces.push_back(o);
        return pieces;
    }

    static Extent ExtentOf(const Objex* piece)
    {
        Extent e{1e9f, -1e9f, 1e9f, -1e9f, piece->baseElevation, piece->baseElevation + piece->param3};
        for (const Poinz* p = piece->firstPoint; p; p = p->next) {
            e.x1 = std::min(e.x1, p->position.x / Unit());
            e.x2 = std::max(e.x2, p->position.x / Unit());
            e.z1 = std::min(e.z1, p->position.z / Unit());
            e.z2 = std::max(e.z2, p->position.z / Unit());
        }
        return e;
    }

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
    CabinetState state{};
    CabinetState wizard{};
    TempSupportRoot roots;
};

// Coordinates in inches agree to this (single precision through the plan's units).
inline constexpr float kNear = 1e-3f;

inline void ExpectExtent(const Extent& actual, const Extent& expected)
{
    EXPECT_NEAR(actual.x1, expected.x1, kNear) << "x1";
    EXPECT_NEAR(actual.x2, expected.x2, kNear) << "x2";
    EXPECT_NEAR(actual.z1, expected.z1, kNear) << "z1";
    EXPECT_NEAR(actual.z2, expected.z2, kNear) << "z2";
    EXPECT_NEAR(actual.bottom, expected.bottom, kNear) << "bottom";
    EXPECT_NEAR(actual.top, expected.top, kNear) << "top";
}
