/*
 * Compares two object graphs field by field with GoogleTest checks, and builds the bytes of object
 * header and point records for a chosen format version. Comparison starts at a list of layers or a
 * single object and recurses through points, type-specific records and children, so one call
 * covers a whole tree. Pointers into a graph are compared by what they reach or by their position,
 * since the two graphs live at different addresses. The append functions write fields in a fixed
 * order, with the version number deciding which blocks are present. The delete helpers empty a
 * document's layers before the document itself is disposed of.
 */
#include "tests/engine/fileformats/stream_test_support.h"

#include "engine/model/deleting.h"

#include <string>

namespace {

// These macros expect locals named a, b and where in the calling function. They compare exactly,
// floats included, so a value must survive unchanged down to the last bit of precision to pass.
#define SAME(field) EXPECT_EQ(a->field, b->field) << where << " " #field
#define SAME_COLOR(field)                                                       \
    EXPECT_TRUE(a->field == b->field) << where << " " #field " (" << a->field.red << "," \
                                      << a->field.green << "," << a->field.blue << ") vs (" << b->field.red \
                                      << "," << b->field.green << "," << b->field.blue << ")"
#define SAME_SCALE(field)                                          \
    EXPECT_TRUE(a->field.x == b->field.x && a->field.y == b->field.y) \
        << where << " " #field
#define SAME_RECT(field)                                                                  \
    EXPECT_TRUE(a->field.floatTop == b->field.floatTop && a->field.floatLeft == b->field.floatLeft && \
                a->field.floatBottom == b->field.floatBottom && a->field.floatRight == b->field.floatRight) \
        << where << " " #field
#define SAME_VEC(field) \
    EXPECT_TRUE(a->field.x == b->field.x && a->field.y == b->field.y && a->field.z == b->field.z) << where << " " #field

// Null becomes "<null>", which keeps it distinct from an empty string and avoids building a
// std::string from a null pointer.
std::string Text(const void* p) { return p ? static_cast<const char*>(p) : std::string("<null>"); }

// Objects matching this test have their textureID2 to textureID4, and the texture identifiers of
// their points, left out of the comparison.
bool IsPhotoLike(const Objex* o)
{
    return o->type == kPhotoObj || (o->type == kPlantObj && o->subtype == 153);
}

// Recurses back into ExpectSameObject for each pair. The count check reports a length difference,
// while the loop stops at the end of the shorter list, so the leading elements are still compared.
void ExpectSameList(const Objex* a, const Objex* b, const std::string& where)
{
    EXPECT_EQ(CountList(a), CountList(b)) << where;
    for (int i = 0; a && b; a = a->next, b = b->next, ++i)
        ExpectSameObject(a, b, where + "[" + std::to_string(i) + "]");
}

// Two null records count as equal. A mismatch in presence ends only this function, because ASSERT
// returns from the current function and the caller carries on with its remaining checks.
void ExpectSameTrim(const TrimRecord* a, const TrimRecord* b, const std::string& where)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << where;
    if (!a)
        return;
    SAME(baseKind);
    SAME(topKind);
    for (int i = 0; i < 5; ++i) {
        SAME(slotTextureID[i]);
        SAME_COLOR(slotColor[i]);
        SAME_SCALE(slotScale[i]);
    }
    // EXPECT is used here so that a missing base profile does not stop the top profile from being
    // checked; the following test keeps the recursion off null pointers.
    EXPECT_EQ(a->baseProfile == nullptr, b->baseProfile == nullptr) << where;
    if (a->baseProfile && b->baseProfile)
        ExpectSameObject(a->baseProfile, b->baseProfile, where + " base profile");
    EXPECT_EQ(a->topProfile == nullptr, b->topProfile == nullptr) << where;
    if (a->topProfile && b->topProfile)
        ExpectSameObject(a->topProfile, b->topProfile, where + " top profile");
}

// The owner decides how some point fields are read: its type selects whether the trims are records
// or plain values, and whether the texture identifiers are compared.
void ExpectSamePoint(const Objex* owner, const Poinz* a, const Poinz* b, const std::string& where)
{
    SAME(kind);
    SAME(selected);
    SAME(detectable);
    SAME(locked);
    SAME_VEC(inTangent);
    SAME_VEC(position);
    SAME_VEC(outTangent);
    SAME_VEC(extraVector);
    if (!IsPhotoLike(owner)) {
        SAME(leftTextureID);
        SAME(rightTextureID);
    }
    SAME(textureU);
    SAME(textureV);
    SAME(lengthAlongRing);
    SAME(ringLength);
    SAME_COLOR(leftColor);
    SAME_COLOR(rightColor);
    SAME(segmentBaseElevation);
    SAME(topStyle);
    SAME(dimensionMethod);
    SAME(dimensionFlipped);
    SAME(segmentFlags);
    // On a wall the trim fields hold addresses of TrimRecord, which differ between two graphs, so
    // the records are compared by content. On other owners the fields are compared as plain
    // values.
    if (owner->type == kWallObj) {
        ExpectSameTrim(reinterpret_cast<const TrimRecord*>(a->leftTrim),
                       reinterpret_cast<const TrimRecord*>(b->leftTrim), where + " left trim");
        ExpectSameTrim(reinterpret_cast<const TrimRecord*>(a->rightTrim),
                       reinterpret_cast<const TrimRecord*>(b->rightTrim), where + " right trim");
    } else {
        SAME(leftTrim);
        SAME(rightTrim);
    }
    SAME(startHeight);
    SAME(pitchA);
    SAME(pitchB);
    SAME(endHeight);
    SAME(heightD);
    SAME_SCALE(leftTextureScale);
    SAME_SCALE(rightTextureScale);
    SAME(pointID);
}

// Turns a point's address into its zero-based position in the host's list, so the third point
// gives 2. The result is -1 for a null host, a null point or one that is not in the list.
int IndexOf(const Objex* host, const Poinz* p)
{
    int i = 0;
    for (const Poinz* q = host ? host->firstPoint : nullptr; q; q = q->next, ++i) {
        if (q == p)
            return i;
    }
    return -1;
}

void ExpectSameAttachment(const Objex* ao, const Objex* bo, const std::string& where)
{
    const auto* a = static_cast<const AttachmentRecord*>(ao->typeData);
    const auto* b = static_cast<const AttachmentRecord*>(bo->typeData);
    ASSERT_EQ(a == nullptr, b == nullptr) << where;
    if (!a)
        return;
    SAME(attachType);
    SAME(style);
    // The attachment refers to points of its parent by address. Comparing their positions in each
    // parent's own list checks that both sides attach to the same place.
    EXPECT_EQ(IndexOf(ao->parent, a->startPoint), IndexOf(bo->parent, b->startPoint)) << where;
    EXPECT_EQ(IndexOf(ao->parent, a->endPoint), IndexOf(bo->parent, b->endPoint)) << where;
    SAME(startDistance);
    SAME(endDistance);
    SAME(width);
    SAME(height);
    SAME(elevation);
    SAME(flipped);
    SAME(swingAngle);
    SAME(swingCode);
    SAME(verticalDividers);
    SAME(horizontalDividers);
    SAME(trimWidth);
    for (int i = 0; i < kAttachmentPartLists; ++i)
        ExpectSameList(a->partLists[i], b->partLists[i], where + " parts " + std::to_string(i));
    SAME(sideOneCustom);
    SAME(sideOneTextureID);
    SAME_SCALE(sideOneScale);
    SAME_COLOR(sideOneColor);
    SAME(sideTwoCustom);
    SAME(sideTwoTextureID);
    SAME_SCALE(sideTwoScale);
    SAME_COLOR(sideTwoColor);
    ASSERT_EQ(a->sideOneProfile == nullptr, b->sideOneProfile == nullptr) << where;
    if (a->sideOneProfile)
        ExpectSameObject(a->sideOneProfile, b->sideOneProfile, where + " side one profile");
    ASSERT_EQ(a->sideTwoProfile == nullptr, b->sideTwoProfile == nullptr) << where;
    if (a->sideTwoProfile)
        ExpectSameObject(a->sideTwoProfile, b->sideTwoProfile, where + " side two profile");
}

// Two objects that both lack a record pass; otherwise the part lists are compared recursively,
// like those of the other attachment kind.
void ExpectSameRoofAttachment(const Objex* ao, const Objex* bo, const std::string& where)
{
    const auto* a = static_cast<const RoofAttachmentRecord*>(ao->typeData);
    const auto* b = static_cast<const RoofAttachmentRecord*>(bo->typeData);
    ASSERT_EQ(a == nullptr, b == nullptr) << where;
    if (!a)
        return;
    SAME(attachType);
    SAME(style);
    SAME(width);
    SAME(height);
    SAME(trimWidth);
    SAME(extraFloat);
    SAME(extraLong);
    SAME(extraBytes[0]);
    SAME(extraBytes[1]);
    // The back pointer must name the object that holds the record in its own graph. Comparing it
    // with a's host would fail, as that address belongs to the other graph.
    EXPECT_EQ(b->host, bo) << where;
    for (int i = 0; i < kRoofAttachmentPartLists; ++i)
        ExpectSameList(a->partLists[i], b->partLists[i], where + " parts " + std::to_string(i));
    SAME(sideOneTextureID);
    SAME_SCALE(sideOneScale);
    SAME_COLOR(sideOneColor);
    SAME(sideTwoTextureID);
    SAME_SCALE(sideTwoScale);
    SAME_COLOR(sideTwoColor);
}

// Walks both facet lists in step and stops at the shorter one, leaving the length difference to
// the check after the loop.
void ExpectSameMesh(const MeshData* a, const MeshData* b, const std::string& where)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << where;
    if (!a)
        return;
    EXPECT_EQ(Text(a->name), Text(b->name)) << where;
    SAME(floatValue);
    SAME(flags[0]);
    SAME(flags[1]);
    const FacetList* fa = a->firstFacetList;
    const FacetList* fb = b->firstFacetList;
    for (; fa && fb; fa = fa->next, fb = fb->next) {
        EXPECT_EQ(fa->vertexCount, fb->vertexCount) << where;
        // Each vertex has three position and three normal values but two texture coordinates, so a
        // facet of 4 vertices compares 12, 12 and 8 numbers. Bounding by both counts keeps the
        // loop inside the shorter arrays when the counts differ.
        for (int i = 0; i < fa->vertexCount * 3 && i < fb->vertexCount * 3; ++i) {
            EXPECT_EQ(fa->vertices[i], fb->vertices[i]) << where;
            EXPECT_EQ(fa->normals[i], fb->normals[i]) << where;
        }
        for (int i = 0; i < fa->vertexCount * 2 && i < fb->vertexCount * 2; ++i)
            EXPECT_EQ(fa->texCoords[i], fb->texCoords[i]) << where;
        EXPECT_EQ(fa->textureID, fb->textureID) << where;
        EXPECT_EQ(fa->shortValues[1], fb->shortValues[1]) << where;
        EXPECT_TRUE(fa->color == fb->color) << where;
        EXPECT_EQ(fa->floatValue, fb->floatValue) << where;
        EXPECT_EQ(fa->longValues[2], fb->longValues[2]) << where;
    }
    // With equal lengths both pointers are null here. With 3 facets against 2, fa still points at
    // the third one and the check fails.
    EXPECT_EQ(fa == nullptr, fb == nullptr) << where << " facet list count";
}

// The meaning of typeData depends on the object's type, and for some types on its subtype or
// parent, so each case casts it to a different record. Types without a case have nothing further
// compared.
void ExpectSameTypeData(const Objex* a, const Objex* b, const std::string& where)
{
    switch (a->type) {
    case kDoorObj:
    case kWindowObj:
    case kDeckStepsObj:
    case kComponentObj:
    case kAccessoryObj:
        // The record is compared as an attachment only when the object sits in a wall or deck,
        // since its start and end points are looked up in that parent.
        if (a->parent && (a->parent->type == kWallObj || a->parent->type == kDeckObj))
            ExpectSameAttachment(a, b, where);
        return;
    case kSkylightObj:
    case kDormerObj:
        if (a->parent)
            ExpectSameRoofAttachment(a, b, where);
        return;
    case kDynamicTextObj:
    case kStandardTextObj: {
        EXPECT_EQ(Text(a->typeData), Text(b->typeData)) << where;
        // For text objects optionValue carries the address of a LOGFONT, which is why
        // ExpectSameObject leaves that field out for these types and the font is compared by
        // content here.
        const auto* fa = reinterpret_cast<const LOGFONT*>(a->optionValue);
        const auto* fb = reinterpret_cast<const LOGFONT*>(b->optionValue);
        ASSERT_TRUE(fa && fb) << where;
        EXPECT_EQ(fa->lfHeight, fb->lfHeight) << where;
        EXPECT_EQ(fa->lfWeight, fb->lfWeight) << where;
        EXPECT_EQ(fa->lfItalic, fb->lfItalic) << where;
        EXPECT_STREQ(fa->lfFaceName, fb->lfFaceName) << where;
        return;
    }
    case kPlantObj:
        if (a->subtype == 153) {
            EXPECT_EQ(Text(a->typeData), Text(b->typeData)) << where;
        }
        return;
    case kPhotoObj:
        EXPECT_EQ(Text(a->sourceObject), Text(b->sourceObject)) << where;
        return;
    case kGroupObj:
        if (a->subtype == kCabinetGroup) {
            const auto* ca = static_cast<const CabinetState*>(a->typeData);
            const auto* cb = static_cast<const CabinetState*>(b->typeData);
            ASSERT_TRUE(ca && cb) << where;
            EXPECT_EQ(ca->angle, cb->angle) << where;
            EXPECT_EQ(ca->kind, cb->kind) << where;
            EXPECT_EQ(ca->counterOverhang, cb->counterOverhang) << where;
            EXPECT_EQ(ca->backsplashOn, cb->backsplashOn) << where;
            EXPECT_EQ(ca->applianceCode, cb->applianceCode) << where;
            EXPECT_EQ(ca->elevation, cb->elevation) << where;
        } else if (a->subtype == kMeshGroup) {
            ExpectSameMesh(static_cast<const MeshData*>(a->typeData), static_cast<const MeshData*>(b->typeData),
                           where);
        }
        return;
    default:
        return;
    }
}

}  // namespace

// Each level extends the failure label, so it reads as a path: "layer 0" becomes "layer 0[2]" in
// the list, then gains the type number, then " children[1]" for a nested object. A null on either
// side ends the comparison of this pair.
void ExpectSameObject(const Objex* a, const Objex* b, const std::string& in)
{
    ASSERT_TRUE(a && b) << in;
    const std::string where = in + " type " + std::to_string(a->type);
    SAME(type);
    SAME(closed);
    SAME(visible);
    SAME_COLOR(fillColor);
    SAME_COLOR(altColor);
    SAME_COLOR(penColor);
    SAME(penWidth);
    SAME(penStyle);
    SAME(fillPattern);
    SAME(ringCount);
    SAME(pointCount);
    SAME(capped);
    SAME(capDirection);
    SAME(textureID);
    SAME_RECT(uvBounds);
    SAME_RECT(uvFrame);
    SAME(uvPlane);
    SAME(plantAge);
    SAME(ownerToolID);
    SAME(subtype);
    if (!IsPhotoLike(a)) {
        SAME(textureID2);
        SAME(textureID3);
        SAME(textureID4);
    }
    SAME_COLOR(color2);
    SAME_COLOR(color3);
    SAME(baseElevation);
    SAME(followsTerrain);
    SAME_COLOR(color4);
    SAME(textureID5);
    SAME_COLOR(color5);
    SAME_SCALE(textureScale1);
    SAME_SCALE(textureScale2);
    SAME_SCALE(textureScale3);
    SAME_SCALE(textureScale4);
    SAME_SCALE(textureScale5);
    SAME(planBits);
    SAME(param1);
    SAME(param2);
    SAME(param3);
    SAME(param4);
    SAME(param5);
    SAME(optionFlags);
    if (a->type != kDynamicTextObj && a->type != kStandardTextObj) {
        SAME(optionValue);
    }
    EXPECT_EQ(Text(a->name), Text(b->name)) << where;
    SAME(objectID);
    SAME(explicitUV);
    SAME(spareFloat);
    SAME(spareLong);
    // Only the presence of a parent is compared. Following the pointer would lead back through the
    // parent's children to this object and never end.
    EXPECT_EQ(a->parent == nullptr, b->parent == nullptr) << where;
    // Stops here on a differing count, so the loop below can pair the points one to one.
    ASSERT_EQ(CountPoints(a), CountPoints(b)) << where;
    int i = 0;
    for (const Poinz *pa = a->firstPoint, *pb = b->firstPoint; pa && pb; pa = pa->next, pb = pb->next, ++i) {
        EXPECT_EQ(pb->owner, b) << where;
        ExpectSamePoint(a, pa, pb, where + " point " + std::to_string(i));
    }
    ExpectSameTypeData(a, b, where);
    ExpectSameList(a->firstChild, b->firstChild, where + " children");
}

// Layers are paired by order, and the check after the loop catches one list being longer than the
// other.
void ExpectSameLayers(const Layer* a, const Layer* b)
{
    int index = 0;
    for (; a && b; a = a->next, b = b->next, ++index) {
        const std::string where = "layer " + std::to_string(index);
        EXPECT_STREQ(a->name, b->name) << where;
        EXPECT_EQ(a->visible, b->visible) << where;
        EXPECT_EQ(a->active, b->active) << where;
        EXPECT_EQ(a->height, b->height) << where;
        ExpectSameList(a->firstObject, b->firstObject, where);
    }
    EXPECT_EQ(a == nullptr, b == nullptr) << "layer count";
}

// Makes the given document current while its objects are deleted, then restores the earlier one,
// so the caller's current document is unchanged. The layers themselves stay in place.
void DeleteDocumentObjects(DocumentModel* document)
{
    if (!document)
        return;
    DocumentModel* const previous = gCurDocument;
    gCurDocument = document;
    for (Layer* layer = document->itsLayers; layer; layer = layer->next) {
        // The head is read afresh on each pass, so the loop relies on DeleteObj taking the deleted
        // object off the layer's list.
        while (layer->firstObject)
            DeleteObj(layer->firstObject);
    }
    gCurDocument = previous;
}

void FreeDocument(DocumentModel* document)
{
    // Objects go first, because they are reached through the document's layers.
    DeleteDocumentObjects(document);
    DisposeDocumentModel(document);
}

namespace {
// The versions that the append functions recognise; a new one must be added here before any of the
// gated fields are written for it.
bool Known(int32_t v)
{
    for (int32_t known : {10000, 10300, 10350, 10351, 10400, 10410, 10450, 10500, 10700, 10701, 10750, 10800,
                          10900, 11000, 11100, 11200})
        if (v == known)
            return true;
    return false;
}
// Tells whether a block introduced in version first belongs in version v. From(10410, 10400) is
// true, but From(10600, 10300) is false because 10600 is not listed, so an unlisted version gets
// only the ungated fields.
bool From(int32_t v, int32_t first) { return Known(v) && v >= first; }
}  // namespace

// Field order is the format here, so blocks must not be regrouped by version. The caller's h
// supplies most values, while the rest are fixed numbers written in place.
void AppendHeader(ByteBuilder& out, int32_t v, const HeaderFields& h)
{
    out.S(h.type);
    // This field sits directly after the type, and only for groups, so it shifts everything that
    // follows it.
    if (h.type == kGroupObj && From(v, 10700))
        out.L(h.ownerToolID);
    out.B(h.closed).B(h.visible);
    out.Color(h.fill.red, h.fill.green, h.fill.blue);
    out.Color(h.alt.red, h.alt.green, h.alt.blue);
    out.Color(h.pen.red, h.pen.green, h.pen.blue);
    out.F(h.penWidth).S(h.penStyle).S(h.fillPattern).S(h.ringCount).L(h.pointCount).B(h.capped).S(h.capDirection);
    out.L(h.textureID);  // a plain identifier has the same form in every version
    // Writes 0 to 7, a different number in each slot, so that swapped or shifted floats show up.
    for (int i = 0; i < 8; ++i)
        out.FLe(static_cast<float>(i));  // uvBounds, uvFrame
    out.S(2).F(h.plantAge);
    // Of the listed versions only 10000 ends here, with the plant age as its last field.
    if (!From(v, 10300))
        return;
    out.L(h.subtype).L(h.textureID2).L(h.textureID3);
    out.Color(h.color2.red, h.color2.green, h.color2.blue);
    out.Color(h.color3.red, h.color3.green, h.color3.blue);
    if (From(v, 10400)) {
        out.F(h.baseElevation).B(h.followsTerrain).L(h.textureID4);
        out.Color(h.color4.red, h.color4.green, h.color4.blue);
    }
    if (From(v, 10450)) {
        out.L(h.textureID5).Color(h.color5.red, h.color5.green, h.color5.blue);
        for (int i = 0; i < 5; ++i)
            out.S(50).S(60);
    }
    // Shares its version test with the earlier elevation block but cannot be merged into it,
    // because the 10450 block lies between them.
    if (From(v, 10400))
        out.L(h.planBits);
    out.F(h.params[0]).F(h.params[1]).F(h.params[2]).F(h.params[3]);
    if (From(v, 10400))
        out.F(h.params[4]);
    out.L(h.optionFlags).L(h.optionValue);
    // The length precedes the characters, so an empty name writes a zero length.
    if (From(v, 10800))
        out.L(static_cast<int32_t>(h.name.size())).Text(h.name);
    if (From(v, 10500))
        out.UL(h.objectID);
    if (v == 11200)
        out.B(0).F(0.0f).L(-1);
}

// Like the header, the blocks follow the record's layout and not version order: the 10400 block
// comes before the 10300 one. Version 10350 therefore skips the first, then gets the left and
// right trim blocks.
void AppendPoint(ByteBuilder& out, int32_t v, const PointFields& p)
{
    out.S(1).B(0).B(1).B(0);
    // Twelve floats form four triples, and only the second carries the caller's x, y and z; the
    // others are zero.
    out.F(0).F(0).F(0).F(p.x).F(p.y).F(p.z).F(0).F(0).F(0).F(0).F(0).F(0);
    out.L(p.leftTextureID).L(p.rightTextureID);
    out.F(0.25f).F(0.5f).F(1.0f).F(1.0f);
    if (From(v, 10450)) {
        out.Color(p.left.red, p.left.green, p.left.blue).Color(p.right.red, p.right.green, p.right.blue);
    } else {
        // Below 10450 each colour channel is written as two single bytes, low byte first, so
        // 0x1234 gives 0x34 then 0x12. The channel order is the same in both branches.
        for (uint16_t c : {p.left.red, p.left.green, p.left.blue, p.right.red, p.right.green, p.right.blue}) {
            out.B(static_cast<uint8_t>(c & 0xFF));
            out.B(static_cast<uint8_t>(c >> 8));
        }
    }
    if (From(v, 10400))
        out.F(3.0f).L(1).S(1).S(1);
    if (From(v, 10300))
        out.L(p.segmentFlags).L(p.leftTrim).F(p.startHeight).F(p.pitchA);
    if (From(v, 10350))
        out.L(p.rightTrim).F(p.pitchB);
    if (From(v, 10400))
        out.F(100.0f).F(110.0f);
    if (From(v, 10450))
        out.S(70).S(71).S(72).S(73);
    if (From(v, 10500))
        out.UL(p.pointID);
}
