/*
 * Checks copying and pasting of design objects within a document and between documents. CopyFrom
 * and PasteInto make the given document current and then run the command, which works through
 * globals: the serialized bytes, the floor, the document identifier and the palette noted at copy
 * time, and the offset for the next paste. PasteInto compares the top-level objects before and
 * after to find what was added. A copy has to come before a paste, and one copy can serve many
 * pastes, which several tests rely on. The helpers at the top line up the identifiers of source
 * and copy so that the remaining fields can be compared.
 */
#include "engine/fileformats/clipboard.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/palette_links.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/selection.h"
#include "engine/model/transforms.h"
#include "engine/model/view_state.h"
#include "tests/engine/fileformats/every_kind_design.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace every_kind;

// White with 16 bits for each channel, expected on a side that takes a texture from the palette.
// Palette colours are widened to the same scale by 257, so 200 becomes 51400.
constexpr RGBColor kWhite16{65535, 65535, 65535};

void SelectWhole(Objex* o) { SelectObj(o, kSelect, 0); }

std::vector<Objex*> TopLevel(const Layer* layer)
{
    // A null layer gives an empty list, so the result of Floor can be passed on even when the
    // floor does not exist.
    std::vector<Objex*> list;
    for (Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        list.push_back(o);
    return list;
}

// Lists floor by floor and in list order within a floor. The comparison of every kind pairs source
// and copy by their index in such lists.
std::vector<Objex*> AllTopLevel(const DocumentModel* document)
{
    std::vector<Objex*> list;
    for (const Layer* layer = document->itsLayers; layer; layer = layer->next) {
        for (Objex* o : TopLevel(layer))
            list.push_back(o);
    }
    return list;
}

// Counts from 0, so index 2 takes two steps and gives the third floor. The result is null when the
// document has fewer floors.
Layer* Floor(DocumentModel* document, int index)
{
    Layer* layer = document->itsLayers;
    while (layer && index-- > 0)
        layer = layer->next;
    return layer;
}

// The object and point identifiers of an object and its children.
void CollectIdentifiers(const Objex* o, std::vector<uint32_t>* objects, std::vector<uint32_t>* points)
{
    // Goes depth first through the children. Trim profiles and the parts kept in attachment
    // records are not visited, so the identifier checks do not cover them.
    objects->push_back(o->objectID);
    for (const Poinz* p = o->firstPoint; p; p = p->next)
        points->push_back(p->pointID);
    for (const Objex* child = o->firstChild; child; child = child->next)
        CollectIdentifiers(child, objects, points);
}

// Gives the pasted copy the identifiers of its source, everywhere the
// field-by-field comparison looks, so that it can compare the rest.
void AdoptIdentifiers(const Objex* source, Objex* copy);

// Pairs the two lists by position and stops at the end of the shorter one. A missing or extra
// object is left for the comparison that follows to find.
void AdoptListIdentifiers(const Objex* source, Objex* copy)
{
    for (; source && copy; source = source->next, copy = copy->next)
        AdoptIdentifiers(source, copy);
}

void AdoptIdentifiers(const Objex* source, Objex* copy)
{
    if (!source || !copy)
        return;
    copy->objectID = source->objectID;
    const Poinz* p = source->firstPoint;
    for (Poinz* q = copy->firstPoint; p && q; p = p->next, q = q->next) {
        q->pointID = p->pointID;
        // The trims of a point are read as trim records for walls alone; for other types just the
        // point identifier is taken over.
        if (source->type != kWallObj)
            continue;
        for (int side = 0; side < 2; ++side) {
            const auto* a = reinterpret_cast<const TrimRecord*>(side ? p->rightTrim : p->leftTrim);
            auto* b = reinterpret_cast<TrimRecord*>(side ? q->rightTrim : q->leftTrim);
            // Profiles are paired when both sides have a trim. A trim lost in the copy is not
            // reported here.
            if (a && b) {
                AdoptIdentifiers(a->baseProfile, b->baseProfile);
                AdoptIdentifiers(a->topProfile, b->topProfile);
            }
        }
    }
    AdoptListIdentifiers(source->firstChild, copy->firstChild);
    // The records below are looked at just for objects inside another object, and when both sides
    // have one.
    if (!source->parent || !copy->typeData || !source->typeData)
        return;
    // The layout behind typeData depends on the object's type and on what it hangs on, so both are
    // tested before the cast. A wrong choice here would walk unrelated memory as part lists.
    const int16_t hostType = source->parent->type;
    if ((hostType == kWallObj || hostType == kDeckObj) && IsAttachmentType(source->type) &&
        source->type != kRoofArrowObj) {
        const auto* a = static_cast<const AttachmentRecord*>(source->typeData);
        auto* b = static_cast<AttachmentRecord*>(copy->typeData);
        for (int i = 0; i < kAttachmentPartLists; ++i)
            AdoptListIdentifiers(a->partLists[i], b->partLists[i]);
        AdoptIdentifiers(a->sideOneProfile, b->sideOneProfile);
        AdoptIdentifiers(a->sideTwoProfile, b->sideTwoProfile);
    } else if (source->type == kSkylightObj || source->type == kDormerObj) {
        const auto* a = static_cast<const RoofAttachmentRecord*>(source->typeData);
        auto* b = static_cast<RoofAttachmentRecord*>(copy->typeData);
        for (int i = 0; i < kRoofAttachmentPartLists; ++i)
            AdoptListIdentifiers(a->partLists[i], b->partLists[i]);
    }
}

class ClipboardTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        source = NewDocument();
        ASSERT_NE(source, nullptr);
    }

    void TearDown() override
    {
        // OtherDocument adds its documents to this list, so a test need not empty them itself.
        for (DocumentModel* document : documents)
            DeleteDocumentObjects(document);
        DeleteDocumentObjects(source);
        EngineTest::TearDown();
    }

    DocumentModel* OtherDocument()
    {
        DocumentModel* document = NewDocument();
        documents.push_back(document);
        return document;
    }

    // A selected rectangle of side 10 at (x, z) on the layer.
    Objex* AddRectangle(Layer* layer, float x, float z)
    {
        Objex* o = MakeObject(kRectangleObj, layer, 4, x, z);
        AppendObjectToLayer(o, layer);
        SelectWhole(o);
        return o;
    }

    void CopyFrom(DocumentModel* document)
    {
        gCurDocument = document;
        DoCopyObjects();
    }

    std::vector<Objex*> PasteInto(DocumentModel* document)
    {
        gCurDocument = document;
        // Taken before the paste, because what was added is recognized by pointers missing from
        // this list. An object that the paste removes does not show up in the result, so a test
        // about removal has to look at the floor itself.
        const std::vector<Objex*> before = AllTopLevel(document);
        DoPasteObjects();
        std::vector<Objex*> added;
        for (Objex* o : AllTopLevel(document)) {
            if (std::find(before.begin(), before.end(), o) == before.end())
                added.push_back(o);
        }
        return added;
    }

    DocumentModel* source = nullptr;
    std::vector<DocumentModel*> documents;
    TempSupportRoot support_;
};

// ---- copy ----

TEST_F(ClipboardTest, CopyRecordsTheFloorTheDocumentAndThePalette)
{
    Layer* second = Floor(source, 1);
    source->itsCurLayer = second;
    AddRectangle(second, 0, 0);
    // A leftover offset as after two pastes, so that the 0 expected below must come from the copy.
    gPasteOffset = 72.0f;
    CopyFrom(source);
    EXPECT_FALSE(gPrivateScrap.empty());
    EXPECT_EQ(gScrapIndex, 0u);
    EXPECT_EQ(gUseScrap, 0);
    EXPECT_EQ(gPasteOffset, 0.0f);
    // The floor is recorded both by pointer and by name; the name is what can be matched in
    // another document.
    EXPECT_EQ(gClipboardLayer, second);
    EXPECT_STREQ(gClipboardLayerName, "Second Floor");
    EXPECT_EQ(gClipboardDocID, source->itsDocID);
    ASSERT_NE(gClipBoardPalette, nullptr);
    EXPECT_STREQ(gClipBoardPalette->name, "ClipBoard Palette");
    EXPECT_EQ(sWriteVersion, 11200);
    EXPECT_EQ(sInputVersion, 11200);
    EXPECT_EQ(sInputPlatform, 2);

    // The clipboard is the object section alone: it ends with its end tag.
    ASSERT_GE(gPrivateScrap.size(), 4u);
    EXPECT_EQ(gPrivateScrap[0], 0);
    // Tags are two bytes with the high byte first. The section opens with 0 and 200, and closes
    // with 400 split into 1 and 144.
    EXPECT_EQ(gPrivateScrap[1], 200);
    EXPECT_EQ(gPrivateScrap[gPrivateScrap.size() - 2], 400 >> 8);
    EXPECT_EQ(gPrivateScrap[gPrivateScrap.size() - 1], 400 & 0xFF);
}

TEST_F(ClipboardTest, CopyTakesSelectedObjectsWholeAndNothingElse)
{
    Layer* first = Floor(source, 0);
    Objex* partly = MakeObject(kClosedPolygonObj, first, 4, 0, 0);
    AppendObjectToLayer(partly, first);
    // Selects a single point of the polygon. The copy has to widen this to the whole object, which
    // the check after CopyFrom sees in the source itself.
    partly->firstPoint->next->selected = 1;
    Objex* unselected = MakeObject(kOvalObj, first, 4, 50, 50);
    AppendObjectToLayer(unselected, first);
    Objex* third = AddRectangle(Floor(source, 2), 100, 100);

    CopyFrom(source);
    EXPECT_TRUE(IsEntireObjectSelected(partly));
    DocumentModel* target = OtherDocument();
    const std::vector<Objex*> pasted = PasteInto(target);
    // The polygon and the rectangle arrive in floor order, without the unselected oval. Both land
    // on the target's first floor, although the rectangle was taken from the third.
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->type, kClosedPolygonObj);
    EXPECT_EQ(pasted[1]->type, third->type);
    for (Objex* o : pasted) {
        EXPECT_TRUE(IsEntireObjectSelected(o));
        EXPECT_EQ(o->layer, Floor(target, 0));
    }
}

TEST_F(ClipboardTest, CopyWithoutADocumentOrSettingsDoesNothing)
{
    AddRectangle(Floor(source, 0), 0, 0);
    // Drops calls recorded while the rectangle was set up, so the empty list at the end speaks for
    // the copy alone.
    shell.Clear();
    gCurDocument = nullptr;
    DoCopyObjects();
    EXPECT_TRUE(gPrivateScrap.empty());
    EXPECT_EQ(gClipboardDocID, kNoClipboardDocument);
    EXPECT_EQ(gClipboardLayer, nullptr);
    EXPECT_TRUE(shell.calls().empty());
}

// ---- paste ----

TEST_F(ClipboardTest, EachPasteLiesThirtySixFurtherThanTheOneBefore)
{
    Objex* original = AddRectangle(Floor(source, 0), 100.0f, 50.0f);
    CopyFrom(source);
    const std::vector<Objex*> first = PasteInto(source);
    // The global holds the shift for the next paste: the first paste uses 0 and leaves 36, the
    // second uses 36 and leaves 72.
    EXPECT_EQ(gPasteOffset, 36.0f);
    const std::vector<Objex*> second = PasteInto(source);
    EXPECT_EQ(gPasteOffset, 72.0f);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);

    // The first paste is only centred on the lot (centre 0, 0), the second is
    // shifted from it by (36, 0, 36).
    const Float3DRect& box = first[0]->bounds3D;
    EXPECT_FLOAT_EQ(box.floatLeft + box.floatRight, 0.0f);
    EXPECT_FLOAT_EQ(box.floatBack + box.floatFront, 0.0f);
    const Poinz* a = first[0]->firstPoint;
    const Poinz* b = second[0]->firstPoint;
    const Poinz* o = original->firstPoint;
    for (; a && b && o; a = a->next, b = b->next, o = o->next) {
        EXPECT_FLOAT_EQ(b->position.x - a->position.x, 36.0f);
        EXPECT_FLOAT_EQ(b->position.y, a->position.y);
        EXPECT_FLOAT_EQ(b->position.z - a->position.z, 36.0f);
        // The rectangle spans 100 to 110 in x and 50 to 60 in z, so its centre is (105, 55).
        // Bringing that to the lot's centre at 0, 0 moves each point by -105 and -55.
        EXPECT_FLOAT_EQ(a->position.x - o->position.x, -105.0f);
        EXPECT_FLOAT_EQ(a->position.z - o->position.z, -55.0f);
    }
    // Only the last paste is selected; the original stays where it was.
    EXPECT_FALSE(IsObjectSelected(original));
    EXPECT_FALSE(IsObjectSelected(first[0]));
    EXPECT_TRUE(IsEntireObjectSelected(second[0]));
    EXPECT_EQ(original->firstPoint->position.x, 100.0f);

    // A new copy starts the offsets over.
    CopyFrom(source);
    EXPECT_EQ(gPasteOffset, 0.0f);
}

TEST_F(ClipboardTest, PastedObjectsAndPointsGetFreshIdentifiers)
{
    Layer* first = Floor(source, 0);
    AddRectangle(first, 0, 0);
    Objex* group = AddTopObject(kGroupObj, first, 1, 0);
    AppendChildToObject(MakeObject(kOvalObj, first), group);
    SelectWhole(group);
    CopyFrom(source);

    std::vector<uint32_t> objects, points;
    for (Objex* o : TopLevel(first))
        CollectIdentifiers(o, &objects, &points);
    // Counted before the first paste. The rectangle, the group and the oval inside it make 3
    // objects, so 9 are expected once two pastes are added.
    const size_t sourceObjects = objects.size();
    const size_t sourcePoints = points.size();
    for (int paste = 0; paste < 2; ++paste) {
        for (Objex* o : PasteInto(source))
            CollectIdentifiers(o, &objects, &points);
    }
    EXPECT_EQ(objects.size(), 3 * sourceObjects);
    EXPECT_EQ(points.size(), 3 * sourcePoints);
    // A set drops duplicates, so equal sizes mean that no identifier occurs twice among the
    // original and both pastes.
    EXPECT_EQ(std::set<uint32_t>(objects.begin(), objects.end()).size(), objects.size());
    EXPECT_EQ(std::set<uint32_t>(points.begin(), points.end()).size(), points.size());
    // The document's counters must have moved past the identifiers handed out, or the next new
    // object would repeat one.
    for (uint32_t id : objects)
        EXPECT_LT(id, source->itsDocState->nextObjectID);
    for (uint32_t id : points)
        EXPECT_LT(id, source->itsDocState->nextPointID);
}

TEST_F(ClipboardTest, ObjectsGoBackToTheFloorTheyCameFrom)
{
    struct Case {
        int copyFloor;
        int currentFloor;
        uint8_t copyFloorVisible;
        uint8_t copyFloorActive;
        bool sheet;
    };
    // The sheet depends on whether the floor copied from is the current one, not on its flags:
    // floor 1 brings it hidden or visible, while floor 2 pasted onto itself does not, although it
    // is inactive.
    const Case cases[] = {
        {1, 0, 0, 0, true},
        {1, 0, 1, 0, true},
        {0, 0, 1, 1, false},
        {2, 2, 1, 0, false},
    };
    for (const Case& c : cases) {
        // A document of its own for each case, so floors changed or filled by one case do not
        // reach the next.
        DocumentModel* document = OtherDocument();
        Layer* copyFloor = Floor(document, c.copyFloor);
        Layer* current = Floor(document, c.currentFloor);
        document->itsCurLayer = copyFloor;
        AddRectangle(copyFloor, 0, 0);
        CopyFrom(document);
        document->itsCurLayer = current;
        // Set after the copy, so the paste meets the floor in this state. It may have to change
        // the flags to work there, but must put them back, as the checks below require.
        copyFloor->visible = c.copyFloorVisible;
        copyFloor->active = c.copyFloorActive;
        const uint8_t currentVisible = current->visible;
        shell.Clear();

        const std::vector<Objex*> pasted = PasteInto(document);
        const std::string where = std::to_string(c.copyFloor) + " onto " + std::to_string(c.currentFloor);
        ASSERT_EQ(pasted.size(), 1u) << where;
        EXPECT_EQ(pasted[0]->layer, copyFloor) << where;
        EXPECT_EQ(document->itsCurLayer, current) << where;
        EXPECT_EQ(copyFloor->visible, c.copyFloorVisible) << where;
        EXPECT_EQ(copyFloor->active, c.copyFloorActive) << where;
        if (current != copyFloor) {
            EXPECT_EQ(current->visible, currentVisible) << where;
        }
        // Asserted, because the sheet's text is read from the first entry of this list.
        ASSERT_EQ(shell.alerts().size(), c.sheet ? 1u : 0u) << where;
        if (c.sheet) {
            const AlertRequest& alert = shell.alerts()[0];
            EXPECT_EQ(alert.message, "Unable to paste objects to current floor.");
            EXPECT_EQ(alert.informative, "To paste objects from another floor, use the \"Copy to Floor\" option.  "
                                         "The objects will be pasted to the floor from which they came.");
            EXPECT_TRUE(alert.buttons.empty() || alert.buttons == std::vector<std::string>{"OK"});
            EXPECT_TRUE(alert.sheet);
        }
    }
}

TEST_F(ClipboardTest, AFloorNameTheTargetLacksPastesOntoItsCurrentLayer)
{
    Layer* mezzanine = CreateLayer("Mezzanine", 1, 1, nullptr);
    // Takes no document and so works on the current one. It has to run while source is current,
    // before the target is made.
    AppendLayerToDocument(mezzanine);
    source->itsCurLayer = mezzanine;
    AddRectangle(mezzanine, 0, 0);
    CopyFrom(source);
    DocumentModel* target = OtherDocument();
    Layer* current = Floor(target, 1);
    target->itsCurLayer = current;
    const std::vector<Objex*> pasted = PasteInto(target);
    ASSERT_EQ(pasted.size(), 1u);
    // With no floor of that name in the target, the objects go to the floor in use, here index 1.
    // No sheet appears, unlike when the named floor exists but is not current.
    EXPECT_EQ(pasted[0]->layer, current);
    EXPECT_EQ(target->itsCurLayer, current);
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(ClipboardTest, PasteWithoutAClipboardDoesNothing)
{
    AddRectangle(Floor(source, 0), 0, 0);
    shell.Clear();
    const std::vector<Objex*> pasted = PasteInto(source);
    EXPECT_TRUE(pasted.empty());
    EXPECT_TRUE(shell.calls().empty());
    // The paste gives up before it touches the selection, so the rectangle selected at the start
    // remains selected.
    EXPECT_TRUE(IsObjectSelected(source->itsLayers->firstObject));
    EXPECT_EQ(gPasteOffset, 0.0f);

    CopyFrom(source);
    gCurDocument = nullptr;
    shell.Clear();
    // Called directly, since PasteInto lists the floors of its document before and after and
    // cannot take a null one.
    DoPasteObjects();
    EXPECT_TRUE(shell.calls().empty());
}

TEST_F(ClipboardTest, PasteFinishesWithTheTopViewTheArrowToolAndAFullRender)
{
    AddRectangle(Floor(source, 0), 0, 0);
    CopyFrom(source);
    gXViewAngle = 0.0f;  // a front view
    shell.Clear();
    PasteInto(source);
    EXPECT_EQ(GetCurrentView(), 5149);
    EXPECT_EQ(source->itsDocState->viewOrientation, 2);
    EXPECT_EQ(shell.CountCalls("SelectStandardTool"), 1);
    EXPECT_EQ(shell.CountCalls("RenderAllLayers"), 1);
    const std::vector<std::string> names = shell.CallNames();
    // Needed before the second name from the end is indexed.
    ASSERT_GE(names.size(), 2u);
    // The order counts too: the layers are rendered first and the refresh comes last, so the
    // screen shows the finished result.
    EXPECT_EQ(names[names.size() - 2], "RenderAllLayers");
    EXPECT_EQ(names.back(), "Refresh");
}

TEST_F(ClipboardTest, MirroringPastesInPlaceWithoutShifting)
{
    Objex* original = AddRectangle(Floor(source, 0), 100.0f, 50.0f);
    CopyFrom(source);
    // A nonzero offset, so a shift would show in the positions. The rectangle also lies off the
    // lot's centre, so centring would show as well, and the value must still be 36 afterwards.
    gPasteOffset = 36.0f;
    {
        ScopedGlobal<uint8_t> mirroring(gMirroring, 1);
        const std::vector<Objex*> pasted = PasteInto(source);
        ASSERT_EQ(pasted.size(), 1u);
        const Poinz* o = original->firstPoint;
        for (const Poinz* p = pasted[0]->firstPoint; p && o; p = p->next, o = o->next) {
            EXPECT_EQ(p->position.x, o->position.x);
            EXPECT_EQ(p->position.z, o->position.z);
        }
    }
    EXPECT_EQ(gPasteOffset, 36.0f);
}

TEST_F(ClipboardTest, GroupsOwnedByAToolAreNotPastedAndEmptyGroupsGo)
{
    Layer* first = Floor(source, 0);
    Objex* owned = AddTopObject(kGroupObj, first, 1, 0);
    // A nonzero owner marks the group as belonging to a tool. It is copied along with the plain
    // one, but must not arrive in the target.
    owned->ownerToolID = 123;
    AppendChildToObject(MakeObject(kRectangleObj, first), owned);
    Objex* plain = AddTopObject(kGroupObj, first, 2, 0);
    AppendChildToObject(MakeObject(kOvalObj, first), plain);
    AppendChildToObject(MakeObject(kRectangleObj, first), plain);
    SelectWhole(owned);
    SelectWhole(plain);
    CopyFrom(source);

    DocumentModel* target = OtherDocument();
    AddTopObject(kGroupObj, Floor(target, 0), 3, 0);  // an empty group already there goes too
    PasteInto(target);
    // Looks at the whole floor instead of the list from PasteInto, because the group that was
    // there before the paste has to be gone as well. What remains is the plain group with its two
    // members.
    const std::vector<Objex*> all = TopLevel(Floor(target, 0));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->type, kGroupObj);
    EXPECT_EQ(all[0]->ownerToolID, 0);
    EXPECT_EQ(CountList(all[0]->firstChild), 2);
}

// ---- palette references ----

TEST_F(ClipboardTest, PalettedSidesTakeTheirMaterialIntoAnotherDocument)
{
    // The source's entry 3 holds the texture 1158, entry 4 the colour 200, 100, 50.
    PaletteList* three = GetPaletteEntryFromRefID(3);
    three->kind = kPaletteEntryTexture;
    three->textureID = 1158;
    three->textureScale = {50, 60};
    PaletteList* four = GetPaletteEntryFromRefID(4);
    four->kind = kPaletteEntryColor;
    four->color = {200, 100, 50};
    Objex* wall = MakeObject(kWallObj, Floor(source, 0), 4);
    AppendObjectToLayer(wall, Floor(source, 0));
    // A reference is stored as a negative texture number, -1000 minus the entry: entry 3 is -1003
    // and entry 4 is -1004.
    wall->firstPoint->rightTextureID = PaletteReferenceID(3);
    wall->firstPoint->leftTextureID = PaletteReferenceID(4);
    // Odd colours that match no palette entry. They must survive the paste into the source, and be
    // replaced when the material is written out for another document.
    wall->firstPoint->rightColor = {1, 2, 3};
    wall->firstPoint->leftColor = {1, 2, 3};
    SelectWhole(wall);
    CopyFrom(source);

    enum class Target { kSame, kEmptyPalette, kEntrySevenHoldsIt, kEntrySevenBehindAGap, kColourEntry };
    struct Case {
        Target target;
        int32_t right;
        RGBColor rightColor;
        ShortPoint rightScale;
        int32_t left;
        RGBColor leftColor;
    };
    const RGBColor colour{51400, 25700, 12850};
    // In the source the references stay as they are, and colour and scale are left alone.
    // Elsewhere a matching entry is referred to by its number, as -1007 or -1002; without one the
    // side takes the texture 1158 itself, or texture 0 with the widened colour.
    const Case cases[] = {
        {Target::kSame, -1003, {1, 2, 3}, {100, 100}, -1004, {1, 2, 3}},
        {Target::kEmptyPalette, 1158, kWhite16, {50, 60}, 0, colour},
        {Target::kEntrySevenHoldsIt, -1007, kWhite16, {50, 60}, 0, colour},
        {Target::kEntrySevenBehindAGap, 1158, kWhite16, {50, 60}, 0, colour},
        {Target::kColourEntry, 1158, kWhite16, {50, 60}, -1002, colour},
    };
    for (const Case& c : cases) {
        DocumentModel* target = source;
        if (c.target != Target::kSame) {
            target = OtherDocument();
            // Entries 1 to 6 are filled for the plain match on 7. With just 1 to 5 filled, entry 6
            // is empty and the search ends there, so the same texture in entry 7 is not found.
            const int filled = c.target == Target::kEntrySevenHoldsIt     ? 6
                               : c.target == Target::kEntrySevenBehindAGap ? 5
                                                                           : 0;
            for (int32_t n = 1; n <= filled; ++n) {
                GetPaletteEntryFromRefID(n)->kind = kPaletteEntryTexture;
                GetPaletteEntryFromRefID(n)->textureID = 4000 + n;
            }
            if (filled) {
                GetPaletteEntryFromRefID(7)->kind = kPaletteEntryTexture;
                GetPaletteEntryFromRefID(7)->textureID = 1158;
            }
            if (c.target == Target::kColourEntry) {
                // Entry 1 is filled with another texture because an empty first entry would end
                // the search before it reached the colour in entry 2.
                GetPaletteEntryFromRefID(1)->kind = kPaletteEntryTexture;
                GetPaletteEntryFromRefID(1)->textureID = 4001;
                GetPaletteEntryFromRefID(2)->kind = kPaletteEntryColor;
                GetPaletteEntryFromRefID(2)->color = {200, 100, 50};
            }
        }
        const std::vector<Objex*> pasted = PasteInto(target);
        ASSERT_EQ(pasted.size(), 1u);
        const Poinz* p = pasted[0]->firstPoint;
        const int where = static_cast<int>(c.target);
        EXPECT_EQ(p->rightTextureID, c.right) << where;
        EXPECT_TRUE(p->rightColor == c.rightColor) << where;
        EXPECT_EQ(p->rightTextureScale.x, c.rightScale.x) << where;
        EXPECT_EQ(p->rightTextureScale.y, c.rightScale.y) << where;
        EXPECT_EQ(p->leftTextureID, c.left) << where;
        EXPECT_TRUE(p->leftColor == c.leftColor) << where;
        EXPECT_EQ(gUnlinkClipBoardFromPalette, c.target == Target::kSame ? 0 : 1) << where;
    }
    // Pasting back into the source clears the unlink flag; the link flag stays.
    PasteInto(source);
    EXPECT_EQ(gUnlinkClipBoardFromPalette, 0);
    EXPECT_EQ(gLinkClipBoardToCurPalette, 1);
}

TEST_F(ClipboardTest, TheSourceIsKnownByItsIdentifierNotItsRecord)
{
    // Not made through OtherDocument, because the test disposes of this document itself and
    // TearDown would otherwise reach it again.
    DocumentModel* copied = CreateDocumentModel();
    ASSERT_NE(copied, nullptr);
    AddRectangle(copied->itsLayers, 0, 0);
    GetPaletteEntryFromRefID(2)->kind = kPaletteEntryTexture;
    GetPaletteEntryFromRefID(2)->textureID = 1158;
    copied->itsLayers->firstObject->textureID = PaletteReferenceID(2);
    CopyFrom(copied);
    const int32_t copiedID = copied->itsDocID;
    EXPECT_EQ(gClipboardDocID, copiedID);
    DeleteDocumentObjects(copied);
    DisposeDocumentModel(copied);
    // Disposing of the source clears the recorded identifier, so no later document can match it by
    // number.
    EXPECT_EQ(gClipboardDocID, kNoClipboardDocument);

    // A later document that happens to draw the same number is not the source.
    DocumentModel* later = OtherDocument();
    later->itsDocID = copiedID;
    const std::vector<Objex*> pasted = PasteInto(later);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(gUnlinkClipBoardFromPalette, 1);
    // The texture is resolved although the source and its palette are gone, because the copy keeps
    // a palette of its own.
    EXPECT_EQ(pasted[0]->textureID, 1158);
}

// ---- the clipboard's bounds ----

TEST_F(ClipboardTest, ADamagedClipboardIsReadNoFurtherThanItsEnd)
{
    Layer* second = Floor(source, 1);
    source->itsCurLayer = second;
    AddRectangle(second, 0, 0);
    Objex* wall = MakeObject(kWallObj, second, 6, 40, 40);
    AppendObjectToLayer(wall, second);
    AttachOn(wall, MakePiece(kDoorObj, second, 2), 500, 1);
    SelectWhole(wall);
    CopyFrom(source);
    // A copy of the full clipboard, since the loop overwrites the global with shorter pieces of
    // it.
    const std::vector<uint8_t> whole = gPrivateScrap;

    DocumentModel* target = OtherDocument();
    Layer* current = Floor(target, 0);
    // Steps by one byte at first and by more as the cut grows: from 16 it goes to 18, from 160 to
    // 171. The start is covered byte by byte without trying each length of a long clipboard.
    for (size_t cut = 1; cut < whole.size(); cut += 1 + cut / 16) {
        gPrivateScrap.assign(whole.begin(), whole.begin() + static_cast<long>(cut));
        target->itsCurLayer = current;
        PasteInto(target);
        EXPECT_TRUE(StreamReadFailed()) << "cut at " << cut;
        EXPECT_EQ(gUseScrap, 0);
        EXPECT_EQ(gScrapIndex, 0u);
        // The paste goes to the second floor, where the copy was made, so the current layer has to
        // be restored even when the read fails halfway.
        EXPECT_EQ(target->itsCurLayer, current) << "cut at " << cut;
        // What came whole before the cut stays; nothing came half.
        for (Objex* o : TopLevel(Floor(target, 1)))
            EXPECT_TRUE(o->type == kRectangleObj || o->type == kWallObj) << "cut at " << cut;
    }
    // The whole clipboard still pastes.
    gPrivateScrap = whole;
    // The last cut left the failure flag set, and the check after the next paste must see the
    // result of that paste alone.
    ClearStreamReadFailure();
    const size_t before = TopLevel(Floor(target, 1)).size();
    PasteInto(target);
    EXPECT_FALSE(StreamReadFailed());
    // The cuts may have left objects on this floor, so the growth is checked and not the total. It
    // is 2, the rectangle and the wall, because the door hangs on the wall and is not in the
    // top-level list.
    EXPECT_EQ(TopLevel(Floor(target, 1)).size(), before + 2);
}

// ---- every kind ----

TEST_F(ClipboardTest, CopyAndPasteKeepEveryFieldButTheIdentifiers)
{
    BuildEveryKind(source, true);
    // The paste drops groups left empty; every group here has members.
    for (Objex* o : AllTopLevel(source)) {
        if (o->type == kGroupObj && !o->firstChild) {
            Objex* piece = MakeObject(kImportedSolidObj, o->layer);
            Decorate(piece, 99);
            SettleObject(piece);
            AppendChildToObject(piece, o);
        }
    }
    std::vector<Objex*> expected;
    for (Objex* o : AllTopLevel(source)) {
        SelectWhole(o);
        // Groups owned by a tool are selected and copied like the rest but are not pasted, so they
        // are left out to keep the two lists in step.
        if (!(o->type == kGroupObj && o->ownerToolID != 0))
            expected.push_back(o);
    }
    CopyFrom(source);
    // The mirror's paste below moves the copy by nothing, which brings the
    // texture coordinates of roof attachments up to date; so does the source.
    TransformRecord still{};
    SelectedObjectAllLayers(source->itsLayers, 1, kMoveCommand, reinterpret_cast<intptr_t>(&still));

    DocumentModel* target = OtherDocument();
    // Starts the target's counters far up, so an identifier carried over from the source would
    // stand out as being below them.
    target->itsDocState->nextObjectID = 500000;
    target->itsDocState->nextPointID = 700000;
    std::vector<Objex*> pasted;
    {
        // A mirror's paste leaves the copy where the original is.
        ScopedGlobal<uint8_t> mirroring(gMirroring, 1);
        pasted = PasteInto(target);
    }
    // Asserted before the loop, which uses one index for both lists.
    ASSERT_EQ(pasted.size(), expected.size());
    std::set<int16_t> types;
    for (size_t i = 0; i < pasted.size(); ++i) {
        types.insert(expected[i]->type);
        std::vector<uint32_t> objects, points;
        // Has to happen before AdoptIdentifiers, which overwrites the pasted identifiers with
        // those of the source.
        CollectIdentifiers(pasted[i], &objects, &points);
        for (uint32_t id : objects)
            EXPECT_GE(id, 500000u);
        for (uint32_t id : points)
            EXPECT_GE(id, 700000u);
        AdoptIdentifiers(expected[i], pasted[i]);
        ExpectSameObject(expected[i], pasted[i], "object " + std::to_string(i));
    }
    // Makes sure that the plain types really took part; a type missing from the built design would
    // otherwise go unnoticed.
    for (int16_t type : kPlainTypes)
        EXPECT_TRUE(types.count(type)) << type;
}

}  // namespace
