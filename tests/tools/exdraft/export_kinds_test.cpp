// The export tool's versions of the plan's texts, dimensions and symbols,
// read back from the record stream: what each kind writes, in which record,
// with which points, fill and linetype.

#include "tools/exdraft/export_details.h"
#include "tools/exdraft/export_symbols.h"
#include "tools/exdraft/export_text.h"
#include "tools/exdraft/export_walk.h"

#include "engine/model/attachments.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "tests/tools/exdraft/all_kinds_design.h"
#include "tests/tools/exdraft/record_decoder.h"
#include "tools/common/cad/export_records.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <new>

namespace {

constexpr float kPi = 3.1415927f;
constexpr int32_t kWhite = 0x00FFFFFF;

// Keeps the stream's order, so callers can index the result by the order of writing. The records
// are copied, which lets a caller filter the temporary that Export returns.
std::vector<Record> Where(const std::vector<Record>& all, const std::function<bool(const Record&)>& keep)
{
    std::vector<Record> found;
    for (const Record& r : all)
        if (keep(r))
            found.push_back(r);
    return found;
}

// The third coordinate is left out, so this is a length in the drawing's plane.
float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// Gives the tests two ways to get records. A test either puts objects on the current layer and
// calls Export for the whole walk, or hands a drawing call to Written when the walk should not
// take part. Both return what was read back from the stream, in the order of writing. Exported y
// is the plan's z negated and x is unchanged, so a plan point (400, 200) is expected at (400,
// -200).
class ExportKindsTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        settings_ = CurrentDocState();
        // Both switches start off so that automatic lengths and callouts add no text to the
        // records a test counts. Tests about them turn them on again.
        settings_->showDimensions = 0;
        settings_->showCallouts = 0;
    }

    // The records of the whole walk.
    std::vector<Record> Export()
    {
        ExportASDXFFile(false);
        return Records();
    }
    // The records that `draw` writes in export mode, seen from above.
    std::vector<Record> Written(const std::function<void()>& draw, Objex* current = nullptr)
    {
        // The header goes out before the drawing and the footer after it. The inner block ends the
        // view from above and export mode before the footer is written. The current object is a
        // plain assignment that no scope undoes, so it is set back to null at the end.
        BeginStreamWrite();
        ExportASDXFHeader();
        {
            const ScopedExportView view;
            const ScopedGlobal<uint8_t> exporting(gExportASDXF, 1);
            gCurrentDXFXObject = current;
            draw();
        }
        ExportASDXFFooter();
        ClearDXFObjectList();
        gCurrentDXFXObject = nullptr;
        return Records();
    }

    // A wall along x with an opening of the kind and style on it; nothing
    // else of the wall is drawn (it has no figure).
    Objex* WallWith(int16_t type, int16_t style, float from, float to, Objex** wallOut = nullptr)
    {
        // The wall starts at x = 0, so `from` and `to` are also distances along it and have to
        // stay within 0 to 400.
        Objex* wall = Add(kWallObj, {{0, 0}, {400, 0}}, 0, 0, 8.0f);
        Objex* opening = all_kinds::Opening(wall, type, style, from, to);
        if (wallOut)
            *wallOut = wall;
        return opening;
    }
    // The records written after the wall's own polyline.
    std::vector<Record> OpeningRecords()
    {
        std::vector<Record> all = Export();
        // ASSERT_FALSE would not compile here, because it returns without a value. The test below
        // is therefore needed as well: erasing begin() of an empty vector is undefined.
        EXPECT_FALSE(all.empty());
        if (!all.empty())
            all.erase(all.begin());
        return all;
    }

    void ClearLayer()
    {
        // The loop ends because unlinking moves firstObject on to the next object. Unlinking also
        // has to come before deleting, so that the layer is not left with a pointer to a deleted
        // object.
        while (Objex* object = document_->itsCurLayer->firstObject)
            DeleteObj(UnlinkObject(object));
    }

    DocState* settings_ = nullptr;
    // Targets for the two float pointers that DrawDimensionLineNoOffset takes; no test reads them
    // back.
    float reserved_[2] = {0.0f, 0.0f};
};

// ---- texts and dimensions ----

TEST_F(ExportKindsTest, TextObjectsAndLabels)
{
    Objex* boxed = Add(kStandardTextObj, {{10, 5}, {40, 5}, {40, 20}, {10, 20}});
    boxed->typeData = CopyText("Kitchen");
    auto* font = new LOGFONT;
    // A negative lfHeight is the character height itself, so -16 is expected as a text height of
    // 16.
    font->lfHeight = -16;
    std::strncpy(font->lfFaceName, "Arial", sizeof font->lfFaceName - 1);
    // optionValue is an integer field, so the font's address is stored in it as a number.
    boxed->optionValue = reinterpret_cast<intptr_t>(font);
    const auto texts = OfType(Export(), kVelmorText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Kitchen");
    EXPECT_FLOAT_EQ(texts[0].points[0][0], 10.0f);
    EXPECT_FLOAT_EQ(texts[0].points[0][1], -20.0f) << "the box's left edge on its lower side";
    EXPECT_FLOAT_EQ(texts[0].rotation, 0.0f);
    EXPECT_FLOAT_EQ(texts[0].height, 16.0f);

    const auto label = OfType(Written([] { DrawNormalText("A", 0.0f, 0.0f, 0.0f); }), kVelmorText);
    ASSERT_EQ(label.size(), 1u);
    // A label is written with a blank after it, while the boxed text above comes out unchanged.
    EXPECT_EQ(label[0].text, "A ");
    EXPECT_FLOAT_EQ(label[0].height, static_cast<float>(-settings_->textFont.lfHeight));
}

TEST_F(ExportKindsTest, DimensionTextKeepsThePlanHeightAndReadsUpright)
{
    // This object is handed to Written as the current one and is not exported by the walk, so the
    // test deletes it itself.
    Objex* dimension = Make(kDimensionObj, {{0, 0}, {100, 0}});
    const struct {
        float zoom;
        float degrees;
        float written;
    } cases[] = {{1.0f, 45.0f, 45.0f}, {1.0f, 135.0f, 315.0f}, {2.0f, 45.0f, 45.0f}, {0.37f, 135.0f, 315.0f}};
    // Plan z grows downwards, so the negated sine makes the line rise at the given angle in the
    // exported drawing. At 45 degrees the text follows the line. At 135 it would stand on its
    // head, so it is turned by a further 180 to 315. The zooms of 2 and 0.37 may change neither
    // the angle nor the height.
    for (const auto& c : cases) {
        settings_->zoom = c.zoom;
        const float a = c.degrees * kPi / 180.0f;
        const float bx = 300.0f * std::cos(a);
        const float bz = -300.0f * std::sin(a);
        const auto texts = OfType(Written(
                                      [&] {
                                          DrawDimensionLineNoOffset(0, 0, bx, bz, 0, 0, bx, bz, 1, 0.0f, 0,
                                                                    &reserved_[0], &reserved_[1], 0, 0, 0.0f, 0,
                                                                    nullptr);
                                      },
                                      dimension),
                                  kVelmorText);
        ASSERT_EQ(texts.size(), 1u) << c.zoom << " " << c.degrees;
        EXPECT_FLOAT_EQ(texts[0].height, static_cast<float>(-settings_->textFont.lfHeight)) << c.zoom;
        EXPECT_NEAR(texts[0].rotation, c.written, 0.01f) << c.zoom << " " << c.degrees;
    }
    DeleteObj(dimension);
}

// The call gets the same segment, (0, 0) to (100, 0), both times, so the first and the fourth
// record have equal points. A style without end marks keeps arrow strokes out of the line count,
// and the indices rely on the order of writing.
TEST_F(ExportKindsTest, DimensionThroughItsPointsWritesTheMeasuredLineFirstAndAgain)
{
    Objex* dimension = Make(kDimensionObj, {{0, 0}, {100, 0}});
    settings_->dimensionArrowStyle = 5093;  // no end marks
    const auto lines = OfType(Written(
                                  [&] {
                                      DrawDimensionLineNoOffset(0, 0, 100, 0, 0, 0, 100, 0, 1, 0.0f, 0,
                                                                &reserved_[0], &reserved_[1], 0, 0, 0.0f, 0,
                                                                nullptr);
                                  },
                                  dimension),
                              kVelmorLine);
    ASSERT_EQ(lines.size(), 4u) << "the measured line, two extension lines, the dimension line";
    EXPECT_EQ(lines[0].points, lines[3].points);
    EXPECT_EQ(lines[0].header.iColor, 0);
    DeleteObj(dimension);
}

TEST_F(ExportKindsTest, EndMarksByStyle)
{
    Objex* dimension = Make(kDimensionObj, {{0, 0}, {100, 0}});
    // Every call writes a stream of its own, so the counts below belong to one mark. The solid
    // arrow is a single filled triangle, while the open arrow takes two records.
    auto mark = [&](int16_t style) {
        return Written([&] { DrawDimensionArrow(50.0f, 50.0f, 150.0f, 50.0f, style, 0); }, dimension);
    };
    const auto dot = mark(kSolidDotArrowStyle);
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_EQ(dot[0].header.iType, kVelmorCircle);
    EXPECT_FLOAT_EQ(dot[0].points[1][0] - dot[0].points[0][0], 5.0f);
    const auto solid = mark(kSolidArrowStyle);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0].header.iType, kVelmorSolid);
    EXPECT_EQ(solid[0].points.size(), 3u);
    EXPECT_EQ(solid[0].header.iFillPattern, 1);
    EXPECT_EQ(mark(kOpenArrowStyle).size(), 2u);
    EXPECT_EQ(mark(kInwardSlantArrowStyle).size(), 1u);
    EXPECT_TRUE(mark(5093).empty());
    DeleteObj(dimension);
}

// ---- slope arrows ----

TEST_F(ExportKindsTest, TerrainArrowIsASevenPointDashedPolylineAndTwoTexts)
{
    Objex* slope = Add(kLotSlopeArrowObj, {{0, 0}, {0, 1000}});
    slope->firstPoint->startHeight = 3.0f;
    const auto all = Export();
    const auto polylines = OfType(all, kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 1u);
    const Record& arrow = polylines[0];
    ASSERT_EQ(arrow.points.size(), 7u);
    EXPECT_EQ(arrow.header.iLineStyle, kVelmorDashedX2);
    // The first two corners lie 200 to either side of the axis x = 0. Taking the absolute value
    // leaves open which side comes first.
    EXPECT_NEAR(std::fabs(arrow.points[0][0]), 200.0f, 0.01f);
    EXPECT_NEAR(arrow.points[0][0], -arrow.points[1][0], 0.01f);
    EXPECT_NEAR(arrow.points[0][1], 0.0f, 0.01f);
    EXPECT_NEAR(arrow.points[3][1], -1000.0f, 0.01f) << "the head";
    // The polyline's place is searched for, because the number of records before it is only
    // bounded from below. The size check after the loop has to come before the reads at `at + 1`
    // and `at + 2`.
    std::size_t at = 0;
    while (at < all.size() && all[at].header.iType != kVelmorPolyline)
        ++at;
    EXPECT_GE(at, 4u) << "the four lines first, in the slope's pens";
    ASSERT_GE(all.size(), at + 3);
    EXPECT_EQ(all[at + 1].header.iType, kVelmorText);
    EXPECT_EQ(all[at + 2].header.iType, kVelmorText);
    EXPECT_EQ(all[at + 2].text, "Descent: 3\u00bc") << "U+00BC as UTF-8 for the kit's code page";
}

TEST_F(ExportKindsTest, FoundationSlopeIsOneFivePointPolyline)
{
    Add(kFoundationSlopeObj, {{0, 0}, {0, 300}});
    const auto all = Export();
    // Unlike the terrain arrow, this symbol writes no separate line records; its whole figure is
    // in the one polyline.
    EXPECT_TRUE(OfType(all, kVelmorLine).empty());
    const auto polylines = OfType(all, kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points.size(), 5u);
    EXPECT_EQ(polylines[0].header.iLineStyle, kVelmorContinuous);
    EXPECT_EQ(OfType(all, kVelmorText).size(), 1u);
}

// ---- doors and windows ----

TEST_F(ExportKindsTest, HingedDoorIsTheBandAndTheSwing)
{
    // Flip 0: the hinge S is the second point, E the first.
    WallWith(kDoorObj, kHingedDoorStyle, 50.0f, 86.0f);
    const auto records = OpeningRecords();
    ASSERT_EQ(records.size(), 2u);
    const Record& band = records[0];
    EXPECT_EQ(band.points.size(), 4u);
    EXPECT_EQ(band.header.bFilled, 1);
    EXPECT_EQ(band.header.iFillColor, kWhite);
    const Record& swing = records[1];
    EXPECT_EQ(swing.header.bFilled, 0);
    ASSERT_GE(swing.points.size(), 5u);
    // The polyline ends with E, S and the tip of the open leaf, so the checks count back from its
    // end and do not depend on how many points the curve before them has. The opening is 86 - 50 =
    // 36 wide, which puts the tip about 41 from the hinge.
    const auto n = swing.points.size();
    const std::array<float, 3> e{50, 0, 0}, s{86, 0, 0};
    EXPECT_EQ(swing.points[n - 3], e);
    EXPECT_EQ(swing.points[n - 2], s);
    EXPECT_NEAR(Distance(swing.points[n - 1], s), 36.0f + 5.0f, 0.75f) << "the open leaf, L + 5 from the hinge";
}

TEST_F(ExportKindsTest, DoorStylesWriteTheirRecords)
{
    {
        WallWith(kDoorObj, kDoorwayStyle, 50.0f, 86.0f);
        EXPECT_EQ(OpeningRecords().size(), 1u) << "a cased opening: the band only";
    }
    // Without this the previous wall would be exported too, and OpeningRecords drops just one
    // record.
    ClearLayer();
    {
        WallWith(kDoorObj, kSlidingDoorStyle, 50.0f, 110.0f);
        const auto records = OpeningRecords();
        // The band is followed by two records that differ in fill: white first, then colour 0.
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[1].header.iFillPattern, 1);
        EXPECT_EQ(records[1].header.iFillColor, kWhite);
        EXPECT_EQ(records[2].header.iFillColor, 0);
    }
    ClearLayer();
    {
        WallWith(kDoorObj, kGarageDoorStyle, 50.0f, 150.0f);
        const auto records = OpeningRecords();
        ASSERT_EQ(records.size(), 2u);
        const Record& garage = records[1];
        EXPECT_EQ(garage.header.iLineStyle, kVelmorDot);
        EXPECT_EQ(garage.header.bFilled, 1);
        ASSERT_EQ(garage.points.size(), 4u);
        // The opening is built with a height of 80, and the dotted figure reaches that far from
        // the wall's line at y = 0.
        EXPECT_NEAR(garage.points[1][1], -80.0f, 0.01f) << "the door's height away, on the n- side (plan +z)";
    }
}

TEST_F(ExportKindsTest, SwingOfHalfATurnIsDrawnOneDegreeMoreIsNot)
{
    // At exactly pi both the band and the swing are written. A further 0.0349066 radians, about
    // two degrees, leaves a single record, so the limit itself still counts as drawable.
    const struct {
        float swing;
        std::size_t records;
    } cases[] = {{kPi, 2u}, {kPi + 0.0349066f, 1u}};
    for (const auto& c : cases) {
        ClearLayer();
        Objex* door = WallWith(kDoorObj, kHingedDoorStyle, 0.0f, 100.0f);
        GetAttachmentRecord(door)->swingAngle = c.swing;
        EXPECT_EQ(OpeningRecords().size(), c.records) << c.swing;
    }
}

TEST_F(ExportKindsTest, WindowOnlyInTheTopView)
{
    Objex* window = WallWith(kWindowObj, 0, 50.0f, 86.0f);
    const auto top = OpeningRecords();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].header.iFillColor, kWhite);
    EXPECT_EQ(top[0].header.bFilled, 1);
    // The angles are set inside the callback because Written puts its own view from above in place
    // first. Set outside, they would be replaced before DrawWindow runs.
    const auto elevation = Written([&] {
        const ScopedGlobal<float> x(gXViewAngle, 0.0f), y(gYViewAngle, 90.0f);
        DrawWindow(window, nullptr, 1, nullptr);
    });
    EXPECT_TRUE(elevation.empty());
}

// ---- accessories, foundations, stairs and ducts ----

TEST_F(ExportKindsTest, ShallowAccessoryStandsSixOut)
{
    Objex* accessory = WallWith(kAccessoryObj, 0, 50.0f, 86.0f);
    // This replaces the quarter turn that the opening was built with. The first side of the
    // outline is then expected to be 6 long and not 0.5.
    GetAttachmentRecord(accessory)->swingAngle = 0.5f;
    const auto records = OpeningRecords();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].points.size(), 5u);
    EXPECT_NEAR(Distance(records[0].points[0], records[0].points[1]), 6.0f, 0.001f);
    EXPECT_EQ(records[0].header.iFillColor, kWhite);
}

TEST_F(ExportKindsTest, FoundationKindsWithoutAutomaticDimensions)
{
    Objex* stair = Add(kStaircaseObj, {{0, 0}, {0, 200}});
    // A rise of 0 cannot divide a height into steps, which makes this the edge case of the riser
    // count. With dimensions off the stair adds no text, circle or arrowhead; the second export
    // below turns them on and expects a count of one.
    stair->param2 = 0.0f;  // no rise per step
    Objex* pier = Add(kPierObj, {{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    pier->param1 = 12.0f;
    Add(kStiffenerBeamObj, {{0, 100}, {300, 100}})->param4 = 10.0f;
    const auto all = Export();
    const auto circles = OfType(all, kVelmorCircle);
    ASSERT_EQ(circles.size(), 1u) << "the pier's circle, no stair";
    const auto texts = OfType(all, kVelmorText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].text.find("DIA"), std::string::npos);
    const auto beams = Where(all, [](const Record& r) { return r.header.iLineStyle == kVelmorDashedX2; });
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0].header.bFilled, 1);
    EXPECT_EQ(beams[0].points.size(), 4u);
    EXPECT_TRUE(OfType(all, kVelmorSolid).empty()) << "no stair arrowhead";

    settings_->showDimensions = 1;
    const auto shown = OfType(Export(), kVelmorText);
    // Requiring position 0 accepts just the texts that begin with "1R x"; in "11R x" the match
    // would be at position 1.
    const auto risers = Where(shown, [](const Record& r) { return r.text.find("1R x") == 0; });
    EXPECT_EQ(risers.size(), 1u) << "a step rise of 0 reads as one riser";
}

TEST_F(ExportKindsTest, CableEndsAtItsTipAndDuctArrowStandsBackByUnits)
{
    Add(kStrandObj, {{0, 0}, {200, 0}});
    const auto cable = OfType(Export(), kVelmorPolyline);
    ASSERT_EQ(cable.size(), 1u);
    ASSERT_EQ(cable[0].points.size(), 8u);
    // Index 7 is the last of the eight points, so the drawn cable has to reach the object's own
    // end point.
    EXPECT_FLOAT_EQ(cable[0].points[7][0], 200.0f);
    ClearLayer();

    Add(kAirDuctObj, {{0, 0}, {300, 0}})->param3 = 10.0f;
    // The list's element type is deduced from its first entry, which is why that one spells out
    // std::pair. The arrow's first point stands back from the tip at 300 by two thirds of the
    // length: 25 / 1.5 = 16.67 gives 283.33 for system 3, and 55 / 1.5 = 36.67 gives 263.33 for
    // system 4.
    for (const auto& [system, length] : {std::pair{3, 25.0f}, {4, 55.0f}}) {
        settings_->unitSystem = static_cast<int16_t>(system);
        // The missing fill tells the arrow from any filled polyline that the duct writes.
        const auto arrows = Where(Export(), [](const Record& r) {
            return r.header.iType == kVelmorPolyline && r.header.bFilled == 0;
        });
        ASSERT_EQ(arrows.size(), 1u);
        ASSERT_EQ(arrows[0].points.size(), 5u);
        EXPECT_NEAR(arrows[0].points[0][0], 300.0f - length / 1.5f, 0.001f) << system;
        EXPECT_FLOAT_EQ(arrows[0].points[1][0], 300.0f);
    }
}

// ---- roofs and ceilings ----

TEST_F(ExportKindsTest, RoofOutlineByStyle)
{
    Objex* roof = Add(kRoofObj, {{0, 0}, {400, 0}, {400, 200}, {0, 200}});
    roof->penWidth = 6.0f;
    roof->textureID = 2;
    auto records = Export();
    auto outline = OfType(records, kVelmorPolyline);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].points.size(), 7u);
    EXPECT_EQ(outline[0].header.bFilled, 0);
    // The ridge lies midway between z = 0 and z = 200, so at y = -100, and runs the full 400. It
    // has no record of its own: it is the last two of the outline's seven points.
    const std::array<float, 3> r1{0, -100, 0}, r2{400, -100, 0};
    EXPECT_EQ(outline[0].points[5], r1);
    EXPECT_EQ(outline[0].points[6], r2);
    EXPECT_EQ(OfType(records, kVelmorLine).size(), 6u) << "two slope arrows of three strokes";

    // Changing the style on the same object is enough, since each Export walks the layer again.
    // The twelve lines are four slope arrows of three strokes each.
    roof->textureID = 1;
    records = Export();
    outline = OfType(records, kVelmorPolyline);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].points.size(), 12u);
    EXPECT_EQ(OfType(records, kVelmorLine).size(), 12u) << "and two more at the shortened ridge's ends";

    // With this style no outline is written at all, so the export has no fallback shape for it.
    roof->textureID = 9;
    EXPECT_TRUE(OfType(Export(), kVelmorPolyline).empty());
}

TEST_F(ExportKindsTest, CeilingKinds)
{
    Objex* ceiling = Add(kCeilingObj, {{0, 0}, {400, 0}, {400, 200}, {0, 200}}, 1, 186);
    ceiling->optionFlags = 1;
    // Picks the lines that carry the filled flag. Lines without it, such as a beam ceiling's
    // direction mark, stay out of the counts.
    auto own = [](const std::vector<Record>& all) {
        return Where(all, [](const Record& r) { return r.header.iType == kVelmorLine && r.header.bFilled == 1; });
    };
    const auto ridged = own(Export());
    ASSERT_EQ(ridged.size(), 9u);
    // Both ends have to be at x = 0, which selects the pieces on the end between (0, 0) and (0,
    // 200). The ridge meets that end at its middle and so splits it in two, while the whole edge
    // is written as well.
    const auto onEnd = Where(ridged, [](const Record& r) { return r.points[0][0] == 0 && r.points[1][0] == 0; });
    EXPECT_EQ(onEnd.size(), 3u) << "p0-p3 and its two halves to the ridge";

    ceiling->subtype = 180;
    auto all = Export();
    const auto crest = own(all);
    ASSERT_EQ(crest.size(), 1u);
    EXPECT_EQ(crest[0].header.iLineStyle, kVelmorDot);
    EXPECT_TRUE(OfType(all, kVelmorPolyline).empty());
    ASSERT_EQ(OfType(all, kVelmorText).size(), 1u);
    EXPECT_EQ(OfType(all, kVelmorText)[0].text, "Barrel Ceiling");

    ceiling->subtype = 181;
    all = Export();
    // The checks go by the order of writing: the dotted figure with the four corners first, then
    // the filled curve.
    const auto polylines = OfType(all, kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0].header.iLineStyle, kVelmorDot);
    EXPECT_EQ(polylines[0].points.size(), 4u);
    EXPECT_EQ(polylines[1].header.iLineStyle, kVelmorContinuous);
    EXPECT_EQ(polylines[1].header.bFilled, 1);
    EXPECT_GT(polylines[1].points.size(), 4u) << "the smoothed midpoint curve";
    ASSERT_EQ(OfType(all, kVelmorText).size(), 1u);
    EXPECT_EQ(OfType(all, kVelmorText)[0].text, "Dome Ceiling");

    ceiling->subtype = 182;
    ceiling->param4 = 10.0f;
    const auto beam = own(Export());
    ASSERT_EQ(beam.size(), 4u);
    EXPECT_EQ(beam[0].header.iLineStyle, kVelmorDashed2);
}

// ---- 2D shapes, plants, the walk's pieces ----

TEST_F(ExportKindsTest, ShapesCollectTheirPieces)
{
    Add(kDetailShapeObj, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 1, 1);
    auto polylines = OfType(Export(), kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_EQ(polylines[0].points.size(), 5u);
    // A closed shape repeats its first corner, which is why four corners make five points.
    EXPECT_EQ(polylines[0].points[4], polylines[0].points[0]);
    ClearLayer();

    Objex* curve = Add(kDetailShapeObj, {{0, 0}, {100, 0}}, 0, 1);
    // The tangent bends the segment between the two points, so the export has to divide it into
    // straight pieces.
    curve->firstPoint->outTangent = {0.0f, 0.0f, 150.0f};
    // The number of pieces does not simply follow the setting: 4 steps give 8 pieces and 40 give
    // 20. A run of n pieces has n + 1 points, so 9 and 21 are expected.
    for (const auto& [resolution, pieces] : {std::pair{4, 8u}, {40, 20u}}) {
        settings_->splineSteps = static_cast<int16_t>(resolution);
        polylines = OfType(Export(), kVelmorPolyline);
        ASSERT_EQ(polylines.size(), 1u);
        EXPECT_EQ(polylines[0].points.size(), pieces + 1) << resolution;
    }
}

TEST_F(ExportKindsTest, PlantIsSpokesAndACircleOnTheLastSpoke)
{
    Add(kPlantObj, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const auto all = Export();
    const auto spokes = OfType(all, kVelmorPolyline);
    const auto circles = OfType(all, kVelmorCircle);
    ASSERT_EQ(spokes.size(), 1u);
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(spokes[0].points.size(), 17u);
    // The circle is given by the same two points as the last spoke, the polyline's points 15 and
    // 16, so a change to the spokes' order or length changes the circle too. The plant's middle,
    // (50, 50) in plan, is (50, -50) here, and the spoke ends 45 from it, inside the box that
    // reaches 50 to each side.
    EXPECT_EQ(circles[0].points[0], spokes[0].points[15]);
    EXPECT_EQ(circles[0].points[1], spokes[0].points[16]);
    const std::array<float, 3> centre{50, -50, 0};
    EXPECT_NEAR(Distance(circles[0].points[0], centre), 45.0f, 0.01f);
}

TEST_F(ExportKindsTest, EdgingOfTwoRunsWritesItsFirstRunAndTheDeckItsLabel)
{
    Objex* edging = Add(kEdgingObj, {{0, 0}, {100, 0}, {100, 50}, {0, 10}, {100, 10}, {100, 60}});
    // The six points now count as two runs of three. The three points expected below are those of
    // one run, not of both joined together.
    edging->ringCount = 2;
    const auto polylines = OfType(Export(), kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points.size(), 3u);
    EXPECT_EQ(polylines[0].header.bFilled, 1);
    ClearLayer();

    Add(kDeckObj, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 1);
    const auto texts = OfType(Export(), kVelmorText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "DECK");
}

}  // namespace

namespace {

// A wall along x with its body (subtype 140) as the layer draws it first.
Objex* WallWithBody(Layer* layer)
{
    Objex* wall = all_kinds::Add(layer, kWallObj, {{0, 0}, {400, 0}}, 0, 0, 8.0f);
    // The body is made without being added to the layer, so it is reached through the wall's
    // typeData, and its sourceObject leads back to the wall. Its z from -4 to 4 is the wall's
    // width of 8, centred on the wall's line.
    Objex* body = all_kinds::Make(kClosedPolygonObj, {{0, -4}, {400, -4}, {400, 4}, {0, 4}}, 1);
    body->subtype = 140;
    body->sourceObject = wall;
    wall->typeData = body;
    return wall;
}

TEST_F(ExportKindsTest, WallBodyWritesOnlyItsDimensionsAndNoneWhereBothFlagsHideThem)
{
    settings_->showDimensions = 1;
    Objex* wall = WallWithBody(document_->itsCurLayer);
    const auto shown = Export();
    EXPECT_EQ(OfType(shown, kVelmorPolyline).size(), 1u) << "the wall's own polyline; the body is never filled";
    EXPECT_FALSE(OfType(shown, kVelmorText).empty()) << "its segment's length";
    // The flags on a point apply to the segment that starts there. This wall has a single segment,
    // so with both bits set the wall's own polyline is the one record left.
    wall->firstPoint->segmentFlags = kHideSegmentDimensions | kHideSegmentCallouts;
    const auto hidden = Export();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].header.iType, kVelmorPolyline);
}

TEST_F(ExportKindsTest, CalloutOnlyWhileCalloutsAreShown)
{
    // The callout is drawn from the bare record and the coordinates passed with it; no wall or
    // door object is needed.
    AttachmentRecord record{};
    record.attachType = kDoorObj;
    record.style = kSlidingDoorStyle;
    record.width = 72.0f;
    record.height = 160.0f;
    auto callout = [&] {
        return OfType(Written([&] { DrawAttachmentCalloutText(&record, 0, 0, 400, 0, 100, 0, 1, 0.0f); }),
                      kVelmorText);
    };
    // This first call relies on SetUp having switched callouts off.
    EXPECT_TRUE(callout().empty());
    settings_->showCallouts = 1;
    const auto shown = callout();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(" x "), std::string::npos);
    EXPECT_NE(shown[0].text.find(" SD"), std::string::npos);
    EXPECT_FLOAT_EQ(shown[0].height, static_cast<float>(-settings_->textFont.lfHeight)) << "full height, not half";
}

TEST_F(ExportKindsTest, LotSectionArrowIsATenPointPolylineAndItsLengthText)
{
    // The length is an automatic dimension, so it needs this switch to join the two labels.
    settings_->showDimensions = 1;
    Add(kSlopeLotSectionObj, {{0, 0}, {0, 1000}});
    const auto all = Export();
    const auto polylines = OfType(all, kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points.size(), 10u);
    EXPECT_EQ(polylines[0].header.iLineStyle, kVelmorDashedX2);
    EXPECT_EQ(OfType(all, kVelmorText).size(), 3u) << "two labels and the length";
}

TEST_F(ExportKindsTest, FlipsMoveThePocketAndTheBiFoldPeak)
{
    // Builds a door 60 wide on an empty layer and returns the points of its second record, since
    // the first one is the white band.
    auto first = [&](int16_t style, uint8_t flipped) {
        ClearLayer();
        Objex* door = WallWith(kDoorObj, style, 100.0f, 160.0f);
        GetAttachmentRecord(door)->flipped = flipped;
        const auto records = OpeningRecords();
        EXPECT_EQ(records.size(), 2u);
        return records.size() == 2 ? records[1].points : std::vector<std::array<float, 3>>{};
    };
    // The pocket lies beyond the hinge end: past 160 unflipped, before 100 flipped.
    EXPECT_NEAR(first(kPocketDoorStyle, 0)[0][0], 190.0f, 0.01f);
    // The first point lies half the door's width beyond the opening: 160 + 30 = 190 unflipped and
    // 100 - 30 = 70 flipped.
    EXPECT_NEAR(first(kPocketDoorStyle, 1)[0][0], 70.0f, 0.01f);
    // The bi-fold's peak changes side only.
    const auto unflipped = first(kBiFoldDoorStyle, 0);
    const auto flipped = first(kBiFoldDoorStyle, 1);
    ASSERT_EQ(unflipped.size(), 3u);
    ASSERT_EQ(flipped.size(), 3u);
    EXPECT_NEAR(unflipped[1][0], flipped[1][0], 0.01f);
    EXPECT_NEAR(unflipped[1][1], -flipped[1][1], 0.01f);
    // A peak on the wall's line would have y = 0, which equals its own negative, and the mirror
    // check above would then pass without any flip.
    EXPECT_NE(unflipped[1][1], 0.0f);
}

TEST_F(ExportKindsTest, BeamMarkAndTrayOutlineAreLineRecordsInTheirObjectsPens)
{
    Objex* beam = Add(kCeilingObj, {{0, 0}, {400, 0}, {400, 200}, {0, 200}}, 1, 182);
    beam->param4 = 10.0f;
    beam->param1 = 1.0f;
    // The direction mark is expected in the linetype of this pen style, which shows that it takes
    // the object's pen.
    beam->penStyle = 9;
    const auto lines = OfType(Export(), kVelmorLine);
    // The filled flag separates the two groups: the four lines of the beam carry it and the three
    // strokes of the mark do not.
    const auto mark = Where(lines, [](const Record& r) { return r.header.bFilled == 0; });
    EXPECT_EQ(lines.size() - mark.size(), 4u);
    EXPECT_EQ(mark.size(), 3u) << "the direction mark in the beam's pens";
    for (const Record& r : mark)
        EXPECT_EQ(r.header.iLineStyle, kVelmorDashedX2);
    ClearLayer();

    Objex* tray = Add(kCeilingObj, {{0, 0}, {400, 0}, {400, 200}, {0, 200}}, 1, 3);
    tray->param3 = 20.0f;
    tray->plantAge = 1.0f;
    const auto trayLines = OfType(Export(), kVelmorLine);
    // Each side is a line record of its own, so the linetype tells the outlines apart: four of the
    // eight lines are dotted and belong to the inner one.
    const auto dotted = Where(trayLines, [](const Record& r) { return r.header.iLineStyle == kVelmorDot; });
    EXPECT_EQ(dotted.size(), 4u) << "the inner outline, one record a side";
    EXPECT_EQ(trayLines.size(), 8u) << "and the outer outline";
}

}  // namespace
