// The rows the assistant's measurement and chimney tables show for each
// style and face, and what a typed value does to the record: the joined
// faces of the split styles, the corner's width following its depth, the
// single firebox of the split single style and the firebox depth of the
// split style held to the body.

#include "tests/tools/flarion/fireplace_build_fixture.h"

#include "tools/flarion/fireplace_assistant_rows.h"
#include "tools/flarion/fireplace_rules.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Labels(std::span<const AssistantRow> rows)
{
    std::vector<std::string> labels;
    for (const AssistantRow& row : rows)
        labels.emplace_back(row.label);
    return labels;
}

bool Has(std::span<const AssistantRow> rows, const char* label)
{
    for (const AssistantRow& row : rows)
        if (std::string(row.label) == label)
            return true;
    return false;
}

class AssistantRowsTest : public FireplaceBuildTest {
protected:
    void Style(int style)
    {
        SetFireplaceStyleDefaults(&record_, style);
        ASSERT_EQ(record_.style, style);
    }
    // Types inches into the face's row of that label, then validates as the
    // page does.
    void Type(int face, const char* label, float inches)
    {
        // Storing goes by position in the face's table, so the label is first turned into a row
        // number. A label missing from the table falls through to FAIL, so a misspelt one can't
        // pass as an edit that did nothing.
        const std::span<const AssistantRow> rows = MeasurementRows(record_.style, face);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (std::string(rows[row].label) == label) {
                ASSERT_TRUE(StoreMeasurementValue(face, static_cast<int>(row), inches));
                // Storing alone doesn't run the rules that tie fields together. The tests that use
                // this helper look at the record only after this call.
                ValidateMeasurementValues(face);
                return;
            }
        }
        FAIL() << "no row " << label << " on face " << face;
    }
};

TEST_F(AssistantRowsTest, EachStyleShowsItsOwnRowsOnEachFace)
{
    struct Case {
        int style, face;
        std::size_t rows;
        const char* first;
        const char* absent;
    };
    // Three of the absent rows belong to values that are derived: style 3's width is twice its
    // depth, style 2's back height is copied from the front, and style 5's firebox depth is the
    // depth of the whole body.
    const Case cases[] = {
        {1, 0, 14, "Face Width", nullptr},    {2, 0, 14, "Face Width", nullptr},
        {2, 1, 12, "Face Depth", "Face Height"}, {3, 0, 13, "Face Height", "Face Width"},
        {4, 0, 14, "Face Width", nullptr},    {4, 1, 7, "Hearth Width", "Firebox Width"},
        {4, 2, 7, "Hearth Width", "Face Depth"}, {5, 0, 13, "Face Width", "Firebox Depth"},
        {5, 1, 8, "Face Depth", "Firebox Width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " face " << c.face);
        Style(c.style);
        const std::span<const AssistantRow> rows = MeasurementRows(c.style, c.face);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(std::string(rows[0].label), c.first);
        EXPECT_EQ(std::string(rows.back().label), "Mantel Elevation");
        if (c.absent) {
            EXPECT_FALSE(Has(rows, c.absent));
        }
        // Every row shows its own field of this face.
        for (const AssistantRow& row : rows) {
            EXPECT_EQ(row.index, c.face) << row.label;
            // A null field would mean that the row names a kind and index with no storage behind
            // it, so a value typed there could go nowhere.
            EXPECT_NE(FireplaceDimensionField(row.kind, row.index), nullptr) << row.label;
        }
    }
    // A face the style doesn't have gives an empty span, not the front face's rows. Styles 1 and 3
    // stop at face 0, style 5 at face 1, and style 0 has none.
    EXPECT_TRUE(MeasurementRows(1, 1).empty());
    EXPECT_TRUE(MeasurementRows(3, 1).empty());
    EXPECT_TRUE(MeasurementRows(0, 0).empty());
    EXPECT_TRUE(MeasurementRows(5, 2).empty());
}

TEST_F(AssistantRowsTest, FacesOfEachStyle)
{
    const auto titles = [](int style) {
        std::vector<std::string> t;
        for (const char* title : MeasurementFaceTitles(style))
            t.emplace_back(title);
        return t;
    };
    EXPECT_EQ(titles(1), (std::vector<std::string>{"Front Face"}));
    EXPECT_EQ(titles(2), (std::vector<std::string>{"Front Face", "Back Face"}));
    EXPECT_EQ(titles(3), (std::vector<std::string>{"Front Face"}));
    EXPECT_EQ(titles(4), (std::vector<std::string>{"Front Face", "Right Face", "Left Face"}));
    EXPECT_EQ(titles(5), (std::vector<std::string>{"Front Face", "Back Face"}));
    EXPECT_TRUE(titles(0).empty());
}

TEST_F(AssistantRowsTest, ChimneyRowsOfEachStyle)
{
    const std::vector<std::string> one = {"Chimney Width", "Chimney Height", "Chimney Depth",
                                          "Pot Width",     "Pot Height",     "Pot Depth"};
    for (int style : {1, 3, 4})
        EXPECT_EQ(Labels(ChimneyRows(style)), one) << style;
    // With two pots the table is three chimney rows, then rows 3 to 5 for the front pot and 6 to 8
    // for the back one. The index on a pot row picks the pot.
    for (int style : {2, 5}) {
        const std::span<const AssistantRow> rows = ChimneyRows(style);
        ASSERT_EQ(rows.size(), 9u) << style;
        EXPECT_EQ(std::string(rows[3].label), "Pot Width (Front Face)");
        EXPECT_EQ(std::string(rows[8].label), "Pot Depth (Back Face)");
        EXPECT_EQ(rows[5].index, 0);
        EXPECT_EQ(rows[6].index, 1);
    }
    // Style 0 still lists three rows, yet StoreChimneyValue refuses to store into them, as the
    // last test checks.
    EXPECT_EQ(ChimneyRows(0).size(), 3u);
}

TEST_F(AssistantRowsTest, CornerWidthFollowsItsDepthAfterAnyEdit)
{
    Style(3);
    // Naming the pair type on the first entry lets the braced entries after it convert to it. Two
    // of the three edits don't touch the depth, which shows that the width is derived again at
    // each validation.
    for (const auto& [label, inches] :
         {std::pair{"Face Height", 60.0f}, {"Face Depth", 30.0f}, {"Hearth Depth", 20.0f}}) {
        Type(0, label, inches);
        EXPECT_FLOAT_EQ(record_.faceWidth[0], 2.0f * record_.faceDepth[0]) << label;
    }
    // The later hearth edit has left the typed depth alone, so the width is now 60.
    EXPECT_FLOAT_EQ(record_.faceDepth[0], 30.0f);
}

TEST_F(AssistantRowsTest, SplitFrontWidthSetsBothFacesToTheValidatedValue)
{
    Style(2);
    // 40 is chosen to be below what validation allows, so that a copy of the typed number can be
    // told from a copy of the corrected one: both faces must read 48.
    Type(0, "Face Width", 40.0f);
    // The default mantels hold the body at 48.
    EXPECT_FLOAT_EQ(record_.faceWidth[0], 48.0f);
    EXPECT_FLOAT_EQ(record_.faceWidth[1], 48.0f);
    Type(0, "Face Height", 70.0f);
    EXPECT_FLOAT_EQ(record_.faceHeight[1], record_.faceHeight[0]);
}

TEST_F(AssistantRowsTest, SplitFireboxDepthIsHeldToTheBodyOnBothFaces)
{
    // A deep firebox makes the body deeper; text that reads as no length (0)
    // must still leave a firebox of the least depth, as the main window's
    // rules keep it.
    for (float typed : {0.0f, 30.0f, 100000.0f}) {
        Style(2);
        for (int face : {0, 1}) {
            SCOPED_TRACE(testing::Message() << typed << " on face " << face);
            Type(face, "Firebox Depth", typed);
            // The firebox must stay at least 2 short of its face's depth, and the next check keeps
            // it at 1 or more. Both limits are read after validation, which may have moved the
            // face depth too.
            EXPECT_LE(record_.fireboxDepth[face], record_.faceDepth[face] - 2.0f);
            EXPECT_GE(record_.fireboxDepth[face], 1.0f);
        }
    }
}

TEST_F(AssistantRowsTest, SplitSingleBackFireboxIsTheFrontOne)
{
    Style(5);
    // Only the front is edited here. The back's width, height and elevation must follow from
    // validating face 0, without a call for face 1.
    Type(0, "Firebox Width", 30.0f);
    Type(0, "Firebox Elevation", 4.0f);
    EXPECT_FLOAT_EQ(record_.fireboxWidth[1], record_.fireboxWidth[0]);
    EXPECT_FLOAT_EQ(record_.fireboxHeight[1], record_.fireboxHeight[0]);
    EXPECT_FLOAT_EQ(record_.fireboxElevation[1], record_.fireboxElevation[0]);
    EXPECT_FLOAT_EQ(record_.fireboxElevation[0], 4.0f);
    // Every row keeps showing its own field: the back's depth is the back face's.
    Type(1, "Face Depth", 25.0f);
    EXPECT_EQ(MeasurementRows(5, 1)[0].kind, kFaceDepthDimension);
    // The comparison is with the record and not with 25, so it checks which field the row shows,
    // whatever validation does to the number.
    EXPECT_FLOAT_EQ(*FireplaceDimensionField(kFaceDepthDimension, 1), record_.faceDepth[1]);
}

TEST_F(AssistantRowsTest, PeninsulaSidesEditOnlyTheirHearthAndMantel)
{
    Style(4);
    // The copy is taken after the defaults are set, so the later comparisons show only what the
    // edit of face 2 changed.
    const FireplaceState before = record_;
    Type(2, "Hearth Depth", 15.0f);
    EXPECT_FLOAT_EQ(record_.hearthDepth[2], 15.0f);
    EXPECT_FLOAT_EQ(record_.hearthDepth[1], before.hearthDepth[1]);
    EXPECT_FLOAT_EQ(record_.faceWidth[0], before.faceWidth[0]);
}

TEST_F(AssistantRowsTest, ChimneyValuesAreValidatedForEveryPotOfTheStyle)
{
    Style(2);
    const std::span<const AssistantRow> rows = ChimneyRows(2);
    // The value is 50 more than the chimney's own width, so validation has to bring it down. Row 6
    // is a back pot, which shows that the check goes beyond the first pot.
    ASSERT_TRUE(StoreChimneyValue(6, record_.chimneyWidth + 50.0f));  // back pot width
    ValidateChimneyValues();
    EXPECT_LE(record_.chimneyPotWidth[1], record_.chimneyWidth);
    EXPECT_EQ(rows[6].kind, kChimneyPotWidthDimension);
    Style(1);
    // Style 1 has six chimney rows, 0 to 5, so the row that was valid for style 2 is now out of
    // range.
    EXPECT_FALSE(StoreChimneyValue(6, 1.0f));
}

TEST_F(AssistantRowsTest, NothingIsStoredOutsideTheRowsOrWithoutARecord)
{
    Style(1);
    const FireplaceState before = record_;
    // Face 0 of style 1 has 14 rows, so 14 is the first number past the end.
    EXPECT_FALSE(StoreMeasurementValue(0, 14, 5.0f));
    EXPECT_FALSE(StoreMeasurementValue(0, -1, 5.0f));
    EXPECT_FALSE(StoreMeasurementValue(1, 0, 5.0f));
    EXPECT_FALSE(StoreChimneyValue(6, 5.0f));
    // Comparing the bytes of the whole record catches a refused store that still wrote to some
    // field.
    EXPECT_EQ(std::memcmp(&before, &record_, sizeof before), 0);
    record_.style = 0;
    EXPECT_FALSE(StoreChimneyValue(0, 5.0f));
    gCurFireplace = nullptr;
    EXPECT_FALSE(StoreMeasurementValue(0, 0, 5.0f));
    EXPECT_EQ(FireplaceDimensionField(kFaceWidthDimension, 0), nullptr);
    // With no current record both validators must simply return. The test passes here if they do
    // not crash.
    ValidateMeasurementValues(0);
    ValidateChimneyValues();
    // The record is put back first, so the null results below come from the index and not from a
    // missing record: there is no third firebox and no second chimney.
    gCurFireplace = &record_;
    EXPECT_EQ(FireplaceDimensionField(kFireboxWidthDimension, 2), nullptr);
    EXPECT_EQ(FireplaceDimensionField(kChimneyWidthDimension, 1), nullptr);
}

}  // namespace
