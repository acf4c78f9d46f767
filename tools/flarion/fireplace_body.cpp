// The bodies of the single, split, split single and corner styles, their
// mantels, and what every build does at its end.

#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_frame.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kDefaultEyeHeight = 96.0f;
// The camera stands this far (plan units) in front of whatever projects
// furthest from the face.
constexpr float kCameraDistance = 250.0f;
// The raised opening's lower right corner lies this far right of its upper
// right corner, so that the outline never runs back over itself there.
constexpr float kSlitOffset = 0.001f;

// The sides, back and top of a body carry the tag of the face they belong to, just like the face
// piece itself.
constexpr PieceTag FaceTag(int face) { return {face, kFaceComponent}; }

// The mantel shelf of face i on its face plane: ring 1 on the face, ring 2
// as far out as the shelf is deep.
void BuildFaceMantle(const BuildTarget& t, int face, int firebox)
{
    // Record sizes are doubled on the way to plan units, and the shelf is centred on the face at x
    // = w. A face width of 60 and a mantel width of 72 make it run from x = -12 to 132,
    // overhanging 12 units at each end. The mantel elevation counts from the top of the firebox
    // opening: elevation 0, opening height 30 and mantel elevation 10 put the underside at 80, and
    // a mantel height of 4 puts the top at 88.
    const FireplaceState& s = t.s;
    const auto [zf, dir] = PlacementOfFace(s, face);
    const float w = s.faceWidth[face];
    const float mw = s.mantleWidth[face];
    const float b = 2.0f * (s.fireboxElevation[firebox] + s.fireboxHeight[firebox] + s.mantleElevation[face]);
    const float top = b + 2.0f * s.mantleHeight[face];
    const float zo = zf + dir * 2.0f * s.mantleDepth[face];
    t.Piece({face, kMantelComponent}, face,
            {{w + mw, b, zf}, {w + mw, top, zf}, {w - mw, top, zf}, {w - mw, b, zf},
             {w + mw, b, zo}, {w + mw, top, zo}, {w - mw, top, zo}, {w - mw, b, zo}},
            PieceKind::kUpright, 2);
}

// Style 1 and the peninsula place the camera the same way in front of their
// Front face.
float ProjectionOfFace(const FireplaceState& s, int face)
{
    // A component that is switched off counts as zero, so a hidden deep hearth does not push the
    // camera back. The result is in the record's units; the callers double it.
    const float hearth = s.hearthInclude[face] ? s.hearthDepth[face] : 0.0f;
    const float mantel = s.mantleInclude[face] ? s.mantleDepth[face] : 0.0f;
    return std::max(hearth, mantel);
}

void BuildStandardFrontFacePlane(const BuildTarget& t)
{
    const FireplaceState& s = t.s;
    BuildFrontFace(t, s.faceWidth[0], s.faceHeight[0], s.fireboxWidth[0], s.fireboxHeight[0], s.fireboxElevation[0],
                   0.0f, ComponentMaterial(s, kFaceComponent, 0), FaceTag(0));
}

// chosenElevation only selects between an opening at floor level and a raised one. When it is not
// zero, the height of the sill still comes from this face's own fireboxElevation.
void BuildSplitFacePlane(const BuildTarget& t, int face, float chosenElevation)
{
    const FireplaceState& s = t.s;
    const float w = s.faceWidth[face];
    const float h = s.faceHeight[face];
    const float z = PlacementOfFace(s, face).zf;
    // Style 5 opens both faces alike: the front firebox's elevation decides
    // whether the opening is raised.
    const float fe = chosenElevation == 0.0f ? 0.0f : s.fireboxElevation[face];
    BuildFrontFace(t, w, h, s.fireboxWidth[face], s.fireboxHeight[face], fe, z,
                   ComponentMaterial(s, kFaceComponent, face), FaceTag(face));
}

// What the one-faced styles build after their body, in order.
void BuildFrontComponentsAndFinish(const BuildTarget& t, bool resetView)
{
    FireplaceState& s = t.s;
    BuildFirebox(0);
    if (s.hearthInclude[0])
        BuildHearth(0);
    if (s.mantleInclude[0])
        BuildFaceMantle(t, 0, 0);
    if (s.chimneyInclude)
        BuildChimney();
    FinishFireplaceBuild(s, resetView);
}

}  // namespace

// Every build starts here, and an empty result means that it has to stop before touching anything.
// The target's s refers to the current record itself, so a size changed during a build, as in the
// corner style, stays in the design.
std::optional<BuildTarget> CurrentBuildTarget()
{
    if (!gCurDocument || !CurrentDocState() || !gCurDocument->itsCurLayer || !gCurFireplace)
        return std::nullopt;
    return BuildTarget{*gCurFireplace, gCurDocument->itsCurLayer};
}

bool IsSplitStyle(const FireplaceState& s)
{
    return s.style == kSplitFireplace || s.style == kSplitSingleFireplace;
}

// In the split styles the two halves meet at z = 0: depths of 12 and 10 put the front plane at 24
// and the back plane at -20, with dir pointing outwards from each. In the other styles the face
// lies at z = 0 and the body extends behind it.
FacePlacement PlacementOfFace(const FireplaceState& s, int face)
{
    if (!IsSplitStyle(s))
        return {0.0f, 1.0f};
    if (face == 1)
        return {-2.0f * s.faceDepth[1], -1.0f};
    return {2.0f * s.faceDepth[0], 1.0f};
}

float BodyCentreX(const FireplaceState& s) { return s.faceWidth[0]; }

// This is the midpoint of the body in plan units. For split depths of 12 and 10 the body runs from
// 24 to -20, so its centre is at 2; for the other styles it runs from 0 to -2 times the depth.
float BodyCentreZ(const FireplaceState& s)
{
    if (IsSplitStyle(s))
        return static_cast<float>(static_cast<double>(s.faceDepth[0]) - static_cast<double>(s.faceDepth[1]));
    return -s.faceDepth[0];
}

Objex* BuildFrontFace(const BuildTarget& t, float w, float h, float fw, float fh, float fe, float z,
                      const PieceMaterial& material, PieceTag tag, bool closeRaisedRing)
{
    // Since w and fw are halved sizes in plan units, a face width of 30 and a firebox width of 18
    // give a face from 0 to 60 and an opening from 12 to 48.
    const float left = w - fw;
    const float right = w + fw;
    // An opening at floor level is a notch in the lower edge, so one plain outline of eight points
    // describes it.
    if (fe == 0.0f) {
        const FramePoint floor[] = {{2 * w, 0, z},  {2 * w, 2 * h, z},   {0, 2 * h, z},      {0, 0, z},
                                    {left, 0, z},   {left, 2 * fh, z},   {right, 2 * fh, z}, {right, 0, z}};
        return BuildFireplacePiece(t.layer, floor, material, tag);
    }
    // A raised opening is a hole, which a single outline can only reach through a cut: from the
    // floor at the left edge up to the sill, round the opening, and back down the same line. An
    // elevation of 6 and an opening height of 30 put the sill at 12 and the lintel at 72.
    const float sill = 2 * fe;
    const float lintel = 2 * fe + 2 * fh;
    const float slitRight = right + kSlitOffset;
    std::vector<FramePoint> raised = {{2 * w, 0, z},      {2 * w, 2 * h, z},   {0, 2 * h, z},   {0, 0, z},
                                      {left, 0, z},       {left, sill, z},     {left, lintel, z}, {right, lintel, z},
                                      {slitRight, sill, z}, {left, sill, z},   {left, 0, z}};
    if (closeRaisedRing)
        raised.push_back(raised.front());
    return BuildFireplacePiece(t.layer, raised, material, tag);
}

// The settings are used without a null check, so this may only be called once CurrentBuildTarget
// has succeeded. With resetView the camera moves to the Front face; otherwise the viewer keeps
// their position and active face.
void FinishFireplaceBuild(FireplaceState& s, bool resetView)
{
    s.isBuilt = 1;
    DocState* settings = CurrentDocState();
    if (resetView) {
        CenterAlongHAxis(0);
        CenterAlongVAxis(0);
        RepositionViewAngle(0);
        settings->walkEyeHeight = kDefaultEyeHeight;
        s.activeFace = 0;
    }
    // Set on every build, also without resetView, because an edited width or depth moves the
    // centre of the body.
    settings->viewTarget = FloatPoint{BodyCentreX(s), BodyCentreZ(s)};
    RenderAllLayers();
    Refresh();
}

// ---- the camera ----

void CenterAlongHAxis(int face)
{
    DocState* settings = CurrentDocState();
    if (!settings || !gCurFireplace || !IsFace(face))
        return;
    const FireplaceState& s = *gCurFireplace;
    const float m = ProjectionOfFace(s, face);
    switch (s.style) {
    case kSingleFireplace:
    case kCornerFireplace: settings->viewPoint.floatH = s.faceWidth[face]; break;
    case kSplitFireplace:
    case kSplitSingleFireplace:
        // IsFace also admits face 2, which a split body does not have; the camera then keeps its
        // position.
        if (face < 2)
            settings->viewPoint.floatH = s.faceWidth[face];
        break;
    // The side faces are viewed along x, so here x carries the camera distance. A Left face whose
    // hearth and mantel project 16 at most puts the camera at -(32 + 250) = -282.
    case kPeninsulaFireplace:
        if (face == 0)
            settings->viewPoint.floatH = s.faceWidth[0];
        else if (face == 1)
            settings->viewPoint.floatH = 1.5f * s.faceWidth[0] + 2 * m + kCameraDistance;
        else
            settings->viewPoint.floatH = -(2 * m + kCameraDistance);
        break;
    default: break;
    }
}

void CenterAlongVAxis(int face)
{
    DocState* settings = CurrentDocState();
    if (!settings || !gCurFireplace || !IsFace(face))
        return;
    const FireplaceState& s = *gCurFireplace;
    const float m = ProjectionOfFace(s, face);
    switch (s.style) {
    case kSingleFireplace:
    case kCornerFireplace: settings->viewPoint.floatV = 2 * m + kCameraDistance; break;
    case kSplitFireplace:
    case kSplitSingleFireplace:
        // The face depth is added because a split face stands that far from z = 0: a projection of
        // 16 and a depth of 12 give 2 * 28 + 250 = 306. The back face mirrors this on the negative
        // side.
        if (face == 0)
            settings->viewPoint.floatV = 2 * (m + s.faceDepth[0]) + kCameraDistance;
        else if (face == 1)
            settings->viewPoint.floatV = -(2 * (m + s.faceDepth[1]) + kCameraDistance);
        break;
    case kPeninsulaFireplace:
        // From the side, the camera stands level with the middle of the body's depth.
        settings->viewPoint.floatV = face == 0 ? 2 * m + kCameraDistance : -s.faceDepth[0];
        break;
    default: break;
    }
}

void RepositionViewAngle(int face)
{
    DocState* settings = CurrentDocState();
    if (!settings || !gCurFireplace || !IsFace(face))
        return;
    const FireplaceState& s = *gCurFireplace;
    switch (s.style) {
    case kSingleFireplace:
    case kCornerFireplace: settings->viewAngle = 0.0f; break;
    case kSplitFireplace:
    case kSplitSingleFireplace:
        // Headings are in degrees; the back face is seen from the opposite direction, hence the
        // half turn.
        if (face < 2)
            settings->viewAngle = face == 0 ? 0.0f : 180.0f;
        break;
    case kPeninsulaFireplace: settings->viewAngle = face == 0 ? 0.0f : face == 1 ? 90.0f : 270.0f; break;
    default: break;
    }
}

// ---- style 1 ----

void BuildStandardMantle()
{
    if (const auto t = CurrentBuildTarget())
        BuildFaceMantle(*t, 0, 0);
}

void BuildStandardFireplace(bool resetView)
{
    const auto t = CurrentBuildTarget();
    if (!t)
        return;
    FireplaceState& s = t->s;
    const float w = s.faceWidth[0];
    const float h = s.faceHeight[0];
    const float d = s.faceDepth[0];
    BuildStandardFrontFacePlane(*t);
    // The same quad serves as both side walls, once at the right edge and once at x = 0.
    for (const float x : {2 * w, 0.0f})
        t->Piece(FaceTag(0), 0, {{x, 0, 0}, {x, 2 * h, 0}, {x, 2 * h, -2 * d}, {x, 0, -2 * d}});
    t->Piece(FaceTag(0), 0, {{2 * w, 0, -2 * d}, {2 * w, 2 * h, -2 * d}, {0, 2 * h, -2 * d}, {0, 0, -2 * d}});
    t->Piece(FaceTag(0), 0, {{2 * w, 2 * h, 0}, {2 * w, 2 * h, -2 * d}, {0, 2 * h, -2 * d}, {0, 2 * h, 0}},
             PieceKind::kHorizontal);
    BuildFrontComponentsAndFinish(*t, resetView);
}

// ---- styles 2 and 5 ----

void BuildSplitMantle(int face)
{
    // The face number is also used as the firebox number, and there are only two fireboxes, so
    // other faces are turned away.
    if (const auto t = CurrentBuildTarget(); t && (face == 0 || face == 1))
        BuildFaceMantle(*t, face, face);
}

void BuildSplitFireplace(bool resetView)
{
    const auto t = CurrentBuildTarget();
    if (!t)
        return;
    FireplaceState& s = t->s;
    const bool splitSingle = s.style == kSplitSingleFireplace;
    const float w = s.faceWidth[0];
    const float h = s.faceHeight[0];
    // Each pass builds one half, from its face plane to z = 0, and this loop puts no wall where
    // the halves meet.
    for (int face = 0; face < 2; ++face) {
        const float zf = PlacementOfFace(s, face).zf;
        BuildSplitFacePlane(*t, face, splitSingle ? s.fireboxElevation[0] : s.fireboxElevation[face]);
        // Style 2 has a firebox in each half, while the one that style 5 shares is built once,
        // after both halves.
        if (!splitSingle)
            BuildFirebox(face);
        // Both halves take the Front face's size and material.
        t->Piece(FaceTag(face), 0, {{2 * w, 2 * h, zf}, {2 * w, 2 * h, 0}, {0, 2 * h, 0}, {0, 2 * h, zf}},
                 PieceKind::kHorizontal);
        for (const float x : {2 * w, 0.0f})
            t->Piece(FaceTag(face), 0, {{x, 0, zf}, {x, 2 * h, zf}, {x, 2 * h, 0}, {x, 0, 0}});
        if (s.hearthInclude[face])
            BuildHearth(face);
        if (s.mantleInclude[face])
            BuildSplitMantle(face);
    }
    if (splitSingle)
        BuildFirebox(0);
    if (s.chimneyInclude)
        BuildChimney();
    FinishFireplaceBuild(s, resetView);
}

// ---- style 3 ----

// The standard mantel, on a face that a build made twice as wide as deep.
void BuildCornerMantle() { BuildStandardMantle(); }

void BuildCornerFireplace(bool resetView)
{
    const auto t = CurrentBuildTarget();
    if (!t)
        return;
    FireplaceState& s = t->s;
    // The body fits a right-angled corner: the face is the hypotenuse.
    s.faceWidth[0] = 2 * s.faceDepth[0];
    const float d = s.faceDepth[0];
    const float h = s.faceHeight[0];
    BuildStandardFrontFacePlane(*t);
    t->Piece(FaceTag(0), 0, {{4 * d, 0, 0}, {4 * d, 2 * h, 0}, {2 * d, 2 * h, -2 * d}, {2 * d, 0, -2 * d}});
    t->Piece(FaceTag(0), 0, {{0, 0, 0}, {0, 2 * h, 0}, {2 * d, 2 * h, -2 * d}, {2 * d, 0, -2 * d}});
    // The top is a triangle, since the body has no back wall, only the corner where its sides
    // meet.
    t->Piece(FaceTag(0), 0, {{4 * d, 2 * h, 0}, {2 * d, 2 * h, -2 * d}, {0, 2 * h, 0}}, PieceKind::kHorizontal);
    BuildFrontComponentsAndFinish(*t, resetView);
}
