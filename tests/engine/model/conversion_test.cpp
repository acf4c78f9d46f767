/*
 * Runs ConvertObjectType on small hand-built outlines and checks the type, geometry, colours and
 * textures that come out. A test first fills in the settings, because they are read when the
 * conversion runs, then builds a shape with marker values and converts it. The calls recorded by
 * the shell then show which undo was stored and which redraws were asked for. The shell is cleared
 * where a count must belong to a single conversion.
 */
#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"

#include "engine/model/document_lists.h"
#include "engine/model/units.h"
#include "tests/engine/model/edit_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};

// Adds outline builders and an undo reader to the edit fixture. The shapes carry marker values, so
// a test can tell a conversion that took effect from one that was refused.
class ConversionTest : public EditTest {
protected:
    // A 2D shape of the detail tools in the current layer.
    Objex* Shape(std::initializer_list<Vector3> points, bool closed = false, int32_t subtype = 5)
    {
        Objex* shape = Make(kDetailShapeObj, points, closed);
        shape->subtype = subtype;
        // The pattern, flags, plan bits and name are markers. An applied conversion replaces the
        // pattern and drops the name, while a refused one must leave pattern 3 and the name in
        // place.
        shape->fillPattern = 3;
        shape->optionFlags = 9;
        shape->planBits = 256;
        SetObjectName(shape, "shape");
        return shape;
    }

    // With closed false the fourth side is missing: there are four points and three segments.
    Objex* Square(bool closed = true) { return Shape({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, closed); }
    Objex* Line() { return Shape({{0, 0, 0}, {10, 0, 0}}); }

    // One non-zero tangent on the first point is enough for the conversions to treat the whole
    // outline as curved.
    static void Curve(Objex* object) { object->firstPoint->outTangent = {1, 0, 0}; }

    // Gives the undo labels in the order they were stored since the shell was last cleared. An
    // empty result means that no conversion was recorded.
    std::vector<std::string> Undos() const
    {
        std::vector<std::string> names;
        for (const RecordedCall& call : shell.calls()) {
            if (call.name == "StoreUndo")
                names.push_back(call.detail);
        }
        return names;
    }
};

TEST_F(ConversionTest, ClosingAShapeWhoseEndsMeet)
{
    // The last point lies 0.3 and 0.2 away from the first, near enough to count as the same
    // corner. It is dropped on closing, so four points become three.
    Objex* shape = Shape({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0.3f, 0, -0.2f}});
    ConvertObjectType(shape, 10078);
    EXPECT_EQ(shape->closed, 1);
    EXPECT_EQ(shape->pointCount, 3);
    EXPECT_EQ(PointListConsistent(shape), true);
    EXPECT_EQ(shape->fillPattern, 1);
    EXPECT_EQ(shape->type, kDetailShapeObj);
    EXPECT_EQ(shape->subtype, 5);       // given back
    EXPECT_EQ(shape->optionFlags, 9);   // given back
    EXPECT_EQ(shape->planBits, 256);    // the polygon conversions keep the plan
    EXPECT_EQ(shape->name, nullptr);
    EXPECT_EQ(Undos(), (std::vector<std::string>{"Convert to Closed Polygon"}));
    EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), 1);
    EXPECT_EQ(shell.CountCalls("Refresh"), 1);
    // Appending still works after the last point went.
    AppendPointToObject(CreatePointAt(1, 0, 1, shape), shape);
    EXPECT_TRUE(PointListConsistent(shape));

    // At 0.6 the ends no longer meet. The shape is still closed, but it keeps its fourth point and
    // gains a short closing side.
    Objex* apart = Shape({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0.6f, 0, 0}});
    ConvertObjectType(apart, 10078);
    EXPECT_EQ(apart->closed, 1);
    EXPECT_EQ(apart->pointCount, 4);
}

TEST_F(ConversionTest, OpeningAClosedShape)
{
    Objex* open = Square(false);
    ConvertObjectType(open, 10077);
    EXPECT_EQ(open->pointCount, 4);
    EXPECT_EQ(open->fillPattern, 3);  // a conversion that does not apply changes nothing
    EXPECT_TRUE(Undos().empty());
    // The screen is refreshed even though the conversion was refused.
    EXPECT_EQ(shell.CountCalls("Refresh"), 1);

    Objex* closed = Square();
    ConvertObjectType(closed, 10077);
    EXPECT_EQ(closed->closed, 0);
    // The closing side has to survive as a real segment, so a fifth point is added at the first
    // corner, (0, 0).
    ASSERT_EQ(closed->pointCount, 5);
    EXPECT_FLOAT_EQ(PointAt(closed, 4)->position.x, 0.0f);
    EXPECT_FLOAT_EQ(PointAt(closed, 4)->position.z, 0.0f);
    EXPECT_EQ(closed->subtype, 5);
    EXPECT_EQ(Undos(), (std::vector<std::string>{"Convert to Open Polygon"}));
}

TEST_F(ConversionTest, ConditionsOfTheOutline)
{
    // The shape name is read by its parts: "line" picks the two-point line, "curved" bends the
    // first segment, and "oval" is a bent square with subtype 2.
    struct Case {
        int32_t command;
        const char* shape;  // "line", "curvedline", "square", "curvedsquare", "oval"
        bool applies;
    };
    // Several commands appear with outlines they accept and outlines they refuse. For example,
    // 10056 takes the straight line but neither the bent line nor the square, and 10059 takes the
    // oval but not the plain square.
    const Case cases[] = {
        {10054, "line", false},         {10054, "square", true},        {10056, "line", true},
        {10056, "curvedline", false},   {10056, "square", false},       {10059, "square", false},
        {10059, "oval", true},          {10060, "square", false},       {10060, "line", true},
        {10070, "square", false},       {10071, "curvedsquare", false}, {10071, "square", true},
        {10073, "line", true},          {10079, "line", false},         {10067, "square", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.shape);
        shell.Clear();
        const std::string kind = c.shape;
        Objex* shape = kind.find("line") != std::string::npos ? Line() : Square();
        if (kind.find("curved") != std::string::npos)
            Curve(shape);
        if (kind == "oval") {
            Curve(shape);
            shape->subtype = 2;
        }
        const int16_t before = shape->type;
        ConvertObjectType(shape, c.command);
        // Command 10060 keeps the type and changes the subtype to 112, so comparing types alone
        // would report it as refused.
        EXPECT_EQ(shape->type != before || shape->subtype == 112, c.applies);
        EXPECT_EQ(Undos().size(), c.applies ? 1u : 0u);
        // The properties state is updated once whether or not the outline was accepted.
        EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), 1);
        if (!c.applies) {
            EXPECT_EQ(shape->fillPattern, 3);
            EXPECT_NE(shape->name, nullptr);
        }
    }
}

TEST_F(ConversionTest, NothingAtAllWithoutTheBasics)
{
    // These calls must return before anything is touched: a shape with one point, commands on
    // either side of 10050 to 10079, a null object, and a document without a current layer.
    Objex* single = Shape({{0, 0, 0}});
    Objex* square = Square();
    shell.Clear();
    ConvertObjectType(single, 10054);
    ConvertObjectType(square, 10049);
    ConvertObjectType(square, 10080);
    ConvertObjectType(nullptr, 10054);
    doc->itsCurLayer = nullptr;
    ConvertObjectType(square, 10054);
    doc->itsCurLayer = doc->itsLayers;
    // Even the refresh and the properties update are missing here, unlike a conversion that is
    // refused because of its outline.
    EXPECT_EQ(shell.CallNames(), std::vector<std::string>{});
    EXPECT_EQ(square->type, kDetailShapeObj);
}

TEST_F(ConversionTest, EveryAppliedConversionRecordsOneUndoExceptEdging)
{
    // Walks the whole command range and hands each command an outline it accepts, so a command
    // that stores no undo, or stores two, is caught.
    for (int32_t command = kFirstConversionCommand; command <= kLastConversionCommand; ++command) {
        SCOPED_TRACE(command);
        shell.Clear();
        Objex* square = Square();
        // The pier command needs the bent outline with subtype 2.
        if (command == 10059) {
            Curve(square);
            square->subtype = 2;
        }
        // The straight-line and open-only conversions need such a shape.
        const bool lineOnly = command == 10056 || command == 10057 || command == 10058 || command == 10062 ||
                              command == 10073 || command == 10074;
        Objex* shape = lineOnly ? Line() : square;
        // These two refuse a closed outline. Clearing the flag is enough, since the points can
        // stay as they are.
        if (command == 10060 || command == 10070)
            shape->closed = 0;
        ConvertObjectType(shape, command);
        // Edging, 10069, is the one command that stores no undo.
        EXPECT_EQ(Undos().size(), command == 10069 ? 0u : 1u);
        EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), 1);
        // The roof command, 10061, refreshes twice.
        EXPECT_EQ(shell.CountCalls("Refresh"), command == 10061 ? 2 : 1);
    }
}

TEST_F(ConversionTest, Walls)
{
    // The values differ from one another, so a field filled from the wrong setting shows up in the
    // checks below.
    settings->interiorWallThickness = 4.5f;
    settings->wallColor = {1, 2, 3};
    settings->trimColor = {4, 5, 6};
    settings->studSpacing = 16.0f;
    settings->foundationWidth = 20.0f;
    settings->workingElevation = 7.0f;
    settings->currentPlan = 2;
    doc->itsCurLayer->height = 96.0f;
    // What differs between the three kinds of wall. The noFloor value is looked up in the red part
    // of altColor, which serves as a flag here rather than a colour.
    struct Case {
        int32_t command;
        int32_t subtype;
        uint16_t noFloor;
        float param3;
        float height;
        const char* undo;
    };
    // Interior and exterior walls take their height from the layer, 96, while the retaining wall
    // gets 36 whatever the layer says.
    for (const Case& c : {Case{10050, 0, 1, 0.0f, 96.0f, "Convert to Interior Wall"},
                          Case{10051, 54, 0, 0.5f, 96.0f, "Convert to Exterior Wall"},
                          Case{10072, 0, 1, 0.0f, 36.0f, "Convert to Retaining Wall"}}) {
        SCOPED_TRACE(c.command);
        shell.Clear();
        Objex* wall = Shape({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
        // Bending the first segment forces the conversion to straighten the outline, which raises
        // the point count above the original three.
        Curve(wall);
        ConvertObjectType(wall, c.command);
        EXPECT_EQ(wall->type, kWallObj);
        EXPECT_EQ(wall->subtype, c.subtype);
        EXPECT_GT(wall->pointCount, 3);  // the curve was replaced by straight pieces
        EXPECT_EQ(wall->capped, 0);
        EXPECT_FLOAT_EQ(wall->penWidth, 4.5f);
        EXPECT_EQ(wall->fillColor, (RGBColor{1, 2, 3}));
        EXPECT_EQ(wall->penColor, (RGBColor{4, 5, 6}));
        EXPECT_FLOAT_EQ(wall->param2, 16.0f);
        EXPECT_FLOAT_EQ(wall->param3, c.param3);
        EXPECT_EQ(wall->altColor.red, c.noFloor);
        EXPECT_EQ(wall->textureID, 1700);
        EXPECT_EQ(wall->textureID2, 2213);
        EXPECT_EQ(wall->planBits, 2);
        EXPECT_EQ(wall->fillPattern, 0);
        // The dimension side alternates from point to point, starting at 0: 0, 1, 0, 1 and so on.
        int16_t flipped = 0;
        for (Poinz* p = wall->firstPoint; p; p = p->next, flipped = static_cast<int16_t>(1 - flipped)) {
            EXPECT_EQ(p->dimensionFlipped, flipped);
            EXPECT_FLOAT_EQ(p->startHeight, c.height);
            EXPECT_FLOAT_EQ(p->heightD, c.height);
            EXPECT_FLOAT_EQ(p->pitchA, 12.0f);
            EXPECT_FLOAT_EQ(p->segmentBaseElevation, 7.0f);
            EXPECT_EQ(p->leftColor, (RGBColor{1, 2, 3}));
            // The point stores its trim as an integer that holds a pointer, hence the cast.
            auto* trim = reinterpret_cast<TrimRecord*>(p->leftTrim);
            ASSERT_NE(trim, nullptr);
            EXPECT_EQ(trim->baseKind, 3);
            EXPECT_EQ(trim->slotTextureID[3], 2212);
            EXPECT_EQ(trim->slotTextureID[4], 850);
            EXPECT_EQ(trim->slotColor[0], kWhite);
            // The two sides need separate records, otherwise a change to the trim on one side
            // would appear on the other.
            EXPECT_NE(p->rightTrim, p->leftTrim);
        }
        EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 1);
        // Only the interior and exterior walls are joined at their ends.
        EXPECT_EQ(shell.CountCalls("ConnectWallPoint"), c.command == 10072 ? 0 : 2);
        EXPECT_EQ(shell.CountCalls("ObjectChanged3D", wall), 1);
        EXPECT_EQ(Undos(), (std::vector<std::string>{c.undo}));
    }
}

// A shell whose wall joining swallows the wall.
class JoiningShell : public RecordingHooks {
public:
    // The base class has to install first, because its own table would otherwise overwrite the
    // replaced entry.
    void Install() override
    {
        RecordingHooks::Install();
        // Passes the call to the recording table so that it is still counted, then answers null,
        // meaning the wall no longer exists.
        gConstructionHooks.ConnectWallPoint = [](Objex* wall, Poinz* point) -> Objex* {
            kRecordingConstructionHooks.ConnectWallPoint(wall, point);
            return nullptr;
        };
    }
};

TEST_F(ConversionTest, JoiningThatLeavesNoWallSkipsTheRedraw)
{
    JoiningShell joining;
    joining.Install();
    Objex* wall = Line();
    ConvertObjectType(wall, 10050);
    // Puts the fixture's hooks back while the local shell is still alive, so that nothing is left
    // pointing at it.
    shell.Install();
    // An ordinary wall is joined at two ends. After the first join answers null the wall must not
    // be used again, so the second end is never tried.
    EXPECT_EQ(joining.CountCalls("ConnectWallPoint"), 1);
    EXPECT_EQ(joining.CountCalls("ObjectChanged3D"), 0);
    EXPECT_EQ(joining.CountCalls("Refresh"), 0);
    EXPECT_EQ(joining.CountCalls("StoreUndo"), 1);  // still recorded
}

TEST_F(ConversionTest, StairsAndRailingsByCurvature)
{
    struct Case {
        int32_t command;
        bool curved;
        int16_t type;
        int32_t subtype;
    };
    // Both stair commands and both railing commands choose the subtype by curvature: 800 or 801
    // for stairs and 802 or 803 for railings, the higher number being the curved form.
    for (const Case& c : {Case{10052, false, kStaircaseObj, 800}, Case{10052, true, kStaircaseObj, 801},
                          Case{10065, true, kStaircaseObj, 801}, Case{10053, false, kRailingObj, 802},
                          Case{10053, true, kRailingObj, 803}, Case{10066, false, kRailingObj, 802}}) {
        SCOPED_TRACE(c.command);
        Objex* shape = Square();
        if (c.curved)
            Curve(shape);
        ConvertObjectType(shape, c.command);
        EXPECT_EQ(shape->type, c.type);
        EXPECT_EQ(shape->subtype, c.subtype);
        EXPECT_EQ(shape->closed, 0);
        EXPECT_EQ(shape->pointCount, 5);  // opened, keeping the closing segment
    }
    // The two rails are set differently, so mixing them up would show in optionFlags and
    // optionValue.
    settings->stairLeftRail = 1;
    settings->stairRightRail = 0;
    Objex* deckStairs = Line();
    ConvertObjectType(deckStairs, 10065);
    EXPECT_EQ(deckStairs->textureID3, 2207);
    EXPECT_EQ(deckStairs->optionFlags, 1);
    EXPECT_EQ(deckStairs->optionValue, 0);
    // The field's name does not fit a staircase; conversions reuse object fields for values of the
    // new type.
    EXPECT_FLOAT_EQ(deckStairs->plantAge, 1.0f);

    Objex* railing = Line();
    ConvertObjectType(railing, 10053);
    EXPECT_EQ(railing->firstPoint->segmentFlags, 32);
    EXPECT_EQ(shell.CountCalls("UpdateRailObject", railing), 1);
}

TEST_F(ConversionTest, FloorsDecksAndCutouts)
{
    settings->floorThickness = 6.0f;
    settings->deckHeight = 18.0f;
    settings->deckRailHeight = 36.0f;
    // Starts open to show that the floor conversion closes the outline itself.
    Objex* floor = Square(false);
    ConvertObjectType(floor, 10054);
    EXPECT_EQ(floor->type, kFloorObj);
    EXPECT_EQ(floor->closed, 1);
    EXPECT_EQ(floor->textureID2, 1700);
    EXPECT_FLOAT_EQ(floor->param3, 6.0f);
    EXPECT_EQ(floor->firstPoint->leftTextureID, 1700);
    EXPECT_EQ(floor->firstPoint->rightColor, kWhite);
    EXPECT_EQ(shell.CountCalls("Update3DFloorSkirting", floor), 1);

    Objex* cutout = Square();
    ConvertObjectType(cutout, 10079);
    EXPECT_EQ(cutout->type, kFloorCutoutObj);
    // The subtype holds the type constant of the surface being cut, here a deck. The depth
    // therefore comes from the deck height, 18, and not from the floor thickness, 6.
    EXPECT_EQ(cutout->subtype, kDeckObj);
    EXPECT_EQ(cutout->textureID2, 1301);
    EXPECT_FLOAT_EQ(cutout->param3, 18.0f);

    struct Case {
        int32_t command;
        uint8_t skirting;
        int32_t flags;
    };
    // The flags add up from two sources. Command 10063 gives 33 and 10064 gives 0, and skirting
    // adds 4 to either, so 33 + 4 = 37 and 0 + 4 = 4.
    for (const Case& c : {Case{10063, 0, 33}, Case{10064, 0, 0}, Case{10063, 1, 37}, Case{10064, 1, 4}}) {
        SCOPED_TRACE(c.command);
        settings->deckSkirting = c.skirting;
        Objex* deck = Square();
        ConvertObjectType(deck, c.command);
        EXPECT_EQ(deck->type, kDeckObj);
        for (Poinz* p = deck->firstPoint; p; p = p->next) {
            EXPECT_EQ(p->segmentFlags, c.flags);
            // The deck is raised by giving its points a negative y, with the height first
            // converted to screen units.
            EXPECT_FLOAT_EQ(p->position.y, -ConvertWorldToScreen(18.0f, settings, false));
            EXPECT_FLOAT_EQ(p->startHeight, 36.0f);
            EXPECT_EQ(p->leftTextureID, 2300);
        }
    }
}

TEST_F(ConversionTest, PierTakesTheOvalsWidth)
{
    // The outline runs from 0 to 36 in x but only from -9 to 9 in z, so using the wrong extent
    // would give 18 instead of 36.
    Objex* oval = Shape({{0, 0, 0}, {18, 0, -9}, {36, 0, 0}, {18, 0, 9}}, true, 2);
    Curve(oval);
    // The tangent was written straight into the point, so the bounds are worked out again before
    // the width is needed.
    UpdateObjectBounds(oval);
    ConvertObjectType(oval, 10059);
    EXPECT_EQ(oval->type, kPierObj);
    EXPECT_FLOAT_EQ(oval->param1, ConvertScreenToWorld(36.0f, settings, false));
}

TEST_F(ConversionTest, SiteElementsAreBlackFromTheEmptyMaterialTable)
{
    settings->setting111 = 3;
    settings->setting113 = 40;  // outside the table
    settings->pathWidth = 30.0f;
    Objex* fill = Square();
    ConvertObjectType(fill, 10068);
    EXPECT_EQ(fill->type, kGroundFillObj);
    EXPECT_EQ(fill->fillColor, (RGBColor{0, 0, 0}));
    EXPECT_EQ(fill->textureID, 3);
    EXPECT_EQ(fill->followsTerrain, 1);
    EXPECT_FLOAT_EQ(fill->firstPoint->position.y, 2.0f);
    EXPECT_EQ(fill->firstPoint->leftTextureID, 1115);

    Objex* path = Shape({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    Curve(path);
    ConvertObjectType(path, 10070);
    EXPECT_EQ(path->type, kPathwayObj);
    // The index 40 lies outside the material table, and black is expected for it as well.
    EXPECT_EQ(path->penColor, (RGBColor{0, 0, 0}));
    EXPECT_FLOAT_EQ(path->penWidth, 30.0f);
    EXPECT_EQ(path->optionValue, 0);  // curved, more than two points
    EXPECT_EQ(path->firstPoint->rightTextureID, 1103);

    Objex* edging = Line();
    settings->edgingColor = {5, 5, 5};
    ConvertObjectType(edging, 10069);
    EXPECT_EQ(edging->type, kEdgingObj);
    // Edging takes its colour from its own setting and not from the material table.
    EXPECT_EQ(edging->penColor, (RGBColor{5, 5, 5}));
    EXPECT_EQ(edging->optionValue, 1);
    EXPECT_EQ(edging->firstPoint->leftTextureID, 2202);

    Objex* property = Square(false);
    ConvertObjectType(property, 10067);
    EXPECT_EQ(property->type, kPropertyLineObj);
    EXPECT_EQ(property->closed, 0);  // kept
    // Property lines lie at y 1 and ground fills at y 2, so the two do not share a plane.
    EXPECT_FLOAT_EQ(property->firstPoint->position.y, 1.0f);
    EXPECT_EQ(property->firstPoint->leftTextureID, 1150);
}

TEST_F(ConversionTest, FencesTakeTheOrnamentalIronTexture)
{
    settings->fenceStyle = 704;
    Objex* fence = Square();
    ConvertObjectType(fence, 10071);
    EXPECT_EQ(fence->type, kFenceObj);
    EXPECT_EQ(fence->closed, 0);
    EXPECT_EQ(fence->textureID, 704);
    std::string path = "Custom Fences/Iron Ornamental/orna3.QTX";
    // Asks for the texture again after the conversion. The comparison works because the same path
    // must lead to the same ID, not to a new entry.
    const int32_t ornamental = NewCustomTextureID(path);
    EXPECT_NE(ornamental, 0);
    EXPECT_EQ(fence->firstPoint->leftTextureID, ornamental);

    settings->fenceStyle = 700;
    Objex* plain = Square();
    ConvertObjectType(plain, 10071);
    // Another fence style falls back to the stock texture 2212.
    EXPECT_EQ(plain->firstPoint->rightTextureID, 2212);
}

TEST_F(ConversionTest, TerrainElements)
{
    settings->slopeDescent = 50.0f;
    settings->setting214 = 2.0f;
    settings->setting232 = 24.0f;
    Objex* lot = Line();
    ConvertObjectType(lot, 10073);
    EXPECT_EQ(lot->type, kLotSlopeArrowObj);
    // The descent is written to the second point, the far end of the arrow.
    EXPECT_FLOAT_EQ(PointAt(lot, 1)->startHeight, 50.0f);
    EXPECT_EQ(shell.CountCalls("RenderAllLayers"), 1);

    Objex* topo = Square(false);
    ConvertObjectType(topo, 10075);
    EXPECT_EQ(topo->type, kTopoLineObj);
    EXPECT_EQ(topo->closed, 1);
    EXPECT_FLOAT_EQ(topo->penWidth, 2.0f);

    Objex* cut = Square();
    Curve(cut);
    ConvertObjectType(cut, 10076);
    EXPECT_EQ(cut->type, kExcavationObj);
    EXPECT_EQ(cut->subtype, kExcavationObj);
    EXPECT_FLOAT_EQ(cut->param3, 24.0f);
    // The depth is kept twice with opposite signs: 24 as a size in param3 and -24 as the elevation
    // of the bottom.
    EXPECT_FLOAT_EQ(cut->baseElevation, -24.0f);
    EXPECT_GT(cut->pointCount, 4);  // curves made straight
    EXPECT_EQ(shell.CountCalls("Update3DTopoCutoutDepthObject", cut), 1);
}

TEST_F(ConversionTest, FreehandRoofSitsOnTopOfTheFloor)
{
    settings->roofPitch = 6.0f;
    doc->itsCurLayer->height = 96.0f;
    Objex* roof = Square(false);
    ConvertObjectType(roof, 10061);
    EXPECT_EQ(roof->type, kRoofPanelObj);
    EXPECT_EQ(roof->closed, 1);
    // For a roof panel penWidth holds the pitch, not a line width.
    EXPECT_FLOAT_EQ(roof->penWidth, 6.0f);
    // The panel starts at the top of the layer, which is the layer's base height plus its own
    // height of 96.
    EXPECT_FLOAT_EQ(roof->baseElevation, GetLayerAbsBaseHeight(doc->itsCurLayer) + 96.0f);
    EXPECT_EQ(roof->color3, (RGBColor{57311, 52685, 46517}));
    EXPECT_FLOAT_EQ(roof->param1, 270.0f);
    EXPECT_EQ(shell.CountCalls("Update3DRoofPanel", roof), 1);
}

TEST_F(ConversionTest, FoundationLinesAndSwitchConnector)
{
    settings->stiffenerBeamDepth = 12.0f;
    settings->stiffenerBeamWidth = 8.0f;
    settings->ductWidth = 10.0f;
    settings->ductHeight = 6.0f;
    Objex* beam = Line();
    ConvertObjectType(beam, 10056);
    EXPECT_EQ(beam->type, kStiffenerBeamObj);
    EXPECT_FLOAT_EQ(beam->param3, 12.0f);
    EXPECT_FLOAT_EQ(beam->param4, 8.0f);
    Objex* duct = Line();
    ConvertObjectType(duct, 10062);
    EXPECT_EQ(duct->type, kAirDuctObj);
    EXPECT_FLOAT_EQ(duct->param4, 6.0f);

    Objex* connector = Shape({{0, 0, 0}, {10, 0, 0}, {20, 0, 10}});
    ConvertObjectType(connector, 10060);
    EXPECT_EQ(connector->type, kDetailShapeObj);
    // The connector stays a detail shape and is told apart by its subtype alone.
    EXPECT_EQ(connector->subtype, 112);
    // The middle point was built without tangents, so a non-zero one proves that the corner was
    // rounded.
    const Vector3& t = PointAt(connector, 1)->outTangent;
    EXPECT_TRUE(t.x != 0.0f || t.z != 0.0f);  // smoothed
}

}  // namespace
