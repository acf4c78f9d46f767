// The peninsula: a body open on the Front, Right and Left through one
// chamber in its middle. Only face 0 and firebox 0 shape the body; the Right
// and Left faces bring their own hearths and mantels.

#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_frame.h"

namespace {

// Every body piece is given this one tag, so the side walls, the back, the top and the trims all
// answer to face 0: a material painted on one of them is painted on the whole body.
constexpr PieceTag kBodyTag{0, kFaceComponent};
constexpr PieceTag kChamberTag{0, kFireboxComponent};

// The body's sizes in the model frame, from face 0 and firebox 0.
struct PeninsulaBody {
    float w, h, d;     // half the body's width, its height and half its depth
    float fw, fh, fd;  // the chamber's half-width, the opening's height, the chamber's half-depth
    float sill, lintel;
    float zFront, zBack;  // the passages to the side openings: -D + FD and -D - FD

    // The record's inches enter the frame doubled, so a half-size in plan units equals the
    // recorded inches and is copied as it stands, while the heights of sill and lintel are
    // doubled. With depth 12, firebox depth 8, elevation 6 and firebox height 15, zFront is -4,
    // zBack -20, sill 12 and lintel 42, and the body's back lies at -24. zFront and zBack read d
    // and fd, which must therefore stay declared before them.
    explicit PeninsulaBody(const FireplaceState& s)
        : w(s.faceWidth[0]), h(s.faceHeight[0]), d(s.faceDepth[0]), fw(s.fireboxWidth[0]),
          fh(s.fireboxHeight[0]), fd(s.fireboxDepth[0]), sill(2 * s.fireboxElevation[0]),
          lintel(2 * s.fireboxElevation[0] + 2 * s.fireboxHeight[0]), zFront(-d + fd), zBack(-d - fd)
    {
    }
};

// One side wall at the given x, with its opening cut out of the outline itself, since the wall is
// a single ring without a separate hole.
void BuildPeninsulaSidePlane(const BuildTarget& t, const PeninsulaBody& b, float x, bool raised)
{
    const float h2 = 2 * b.h;
    const float d2 = -2 * b.d;
    if (raised) {
        // The opening floats above the base, so the outline reaches it along a seam: at zBack it
        // climbs from the base to the sill, runs round the opening back to the sill, and goes down
        // the same line. The two passes over the seam enclose no area. Dropping either one would
        // make the ring cross the wall.
        t.Piece(kBodyTag, 0,
                {{x, 0, 0}, {x, h2, 0}, {x, h2, d2}, {x, 0, d2}, {x, 0, b.zBack}, {x, b.sill, b.zBack},
                 {x, b.lintel, b.zBack}, {x, b.lintel, b.zFront}, {x, b.sill, b.zFront}, {x, b.sill, b.zBack},
                 {x, 0, b.zBack}, {x, 0, 0}});
    } else {
        // At elevation 0 the sill is the base line, so the opening is a plain notch in the lower
        // edge and needs no seam. This top equals the lintel, because the sill adds nothing.
        const float top = 2 * t.s.fireboxHeight[0];
        t.Piece(kBodyTag, 0,
                {{x, 0, 0}, {x, h2, 0}, {x, h2, d2}, {x, 0, d2}, {x, 0, b.zBack}, {x, top, b.zBack},
                 {x, top, b.zFront}, {x, 0, b.zFront}});
    }
}

// Ceiling, back and floor of the chamber, which is centred on x = w and z = -d. The front and both
// ends stay open towards the passages. With w 30 and fw 18 it spans x from 12 to 48 in a body 60
// wide.
void BuildPeninsulaChamber(const BuildTarget& t, const PeninsulaBody& b)
{
    const float xr = b.w + b.fw;
    const float xl = b.w - b.fw;
    t.Piece(kChamberTag, 0, {{xr, b.lintel, b.zFront}, {xr, b.lintel, b.zBack}, {xl, b.lintel, b.zBack}, {xl, b.lintel, b.zFront}});
    t.Piece(kChamberTag, 0, {{xr, b.sill, b.zBack}, {xr, b.lintel, b.zBack}, {xl, b.lintel, b.zBack}, {xl, b.sill, b.zBack}});
    t.Piece(kChamberTag, 0, {{xr, b.sill, b.zFront}, {xr, b.sill, b.zBack}, {xl, b.sill, b.zBack}, {xl, b.sill, b.zFront}},
            PieceKind::kHorizontal);
}

// The twelve pieces that line the passages from the three openings to the
// chamber.
void BuildPeninsulaTrims(const BuildTarget& t, const PeninsulaBody& b)
{
    const float w2 = 2 * b.w;
    const float h2 = 2 * b.h;
    const float xr = b.w + b.fw;
    const float xl = b.w - b.fw;
    // Walls along the side passages, in the planes of zFront and zBack. Each plane gets two
    // pieces, one from each side of the body to the chamber's edge, leaving the stretch between xl
    // and xr free. They run the full height of the body, not only that of the opening.
    for (const float z : {b.zFront, b.zBack}) {
        t.Piece(kBodyTag, 0, {{w2, 0, z}, {w2, h2, z}, {xr, h2, z}, {xr, 0, z}});
        t.Piece(kBodyTag, 0, {{xl, 0, z}, {xl, h2, z}, {0, h2, z}, {0, 0, z}});
    }
    // The two cheeks of the front passage, from the Front face back to zFront.
    for (const float x : {xr, xl})
        t.Piece(kBodyTag, 0, {{x, 0, 0}, {x, h2, 0}, {x, h2, b.zFront}, {x, 0, b.zFront}});
    // Ceiling and floor of the front passage; the two loops below do the same for the right and
    // the left one.
    for (const float h : {b.lintel, b.sill})
        t.Piece(kBodyTag, 0, {{xr, h, 0}, {xr, h, b.zFront}, {xl, h, b.zFront}, {xl, h, 0}}, PieceKind::kHorizontal);
    for (const float h : {b.sill, b.lintel})
        t.Piece(kBodyTag, 0, {{w2, h, b.zFront}, {w2, h, b.zBack}, {xr, h, b.zBack}, {xr, h, b.zFront}},
                PieceKind::kHorizontal);
    for (const float h : {b.sill, b.lintel})
        t.Piece(kBodyTag, 0, {{0, h, b.zFront}, {0, h, b.zBack}, {xl, h, b.zBack}, {xl, h, b.zFront}},
                PieceKind::kHorizontal);
}

}  // namespace

// The hearth of the Right (1) or Left (2) face; the front one comes from BuildHearth, and any
// other index is ignored. The target is fetched anew here, so without one nothing is built.
void BuildPenHearth(int face)
{
    const auto t = CurrentBuildTarget();
    if (!t || (face != 1 && face != 2))
        return;
    const FireplaceState& s = t->s;
    const float w2 = 2 * s.faceWidth[0];
    const float d = s.faceDepth[0];
    const float reach = 2 * s.hearthDepth[face];
    const float xo = face == 1 ? w2 : 0.0f;
    const float xf = face == 1 ? w2 + reach : -reach;
    const float hh = 2 * s.hearthHeight[face];
    // hearthWidth counts from the middle of the side, at z = -d, to either end. With a face depth
    // of 12 and a hearth width of 15 the hearth runs from 3 to -27, 3 units past the body at both
    // ends.
    const float zn = -d + s.hearthWidth[face];
    const float zs = -d - s.hearthWidth[face];
    const PieceTag tag{face, kHearthComponent};
    t->Piece(tag, face, {{xf, 0, zn}, {xf, hh, zn}, {xf, hh, zs}, {xf, 0, zs}});
    for (const float z : {zs, zn})
        t->Piece(tag, face, {{xf, 0, z}, {xf, hh, z}, {xo, hh, z}, {xo, 0, z}});
    // Only a hearth longer than the side reaches past the body, where its
    // back shows.
    if (s.hearthWidth[face] > s.faceDepth[0])
        t->Piece(tag, face, {{xo, 0, zn}, {xo, hh, zn}, {xo, hh, zs}, {xo, 0, zs}});
    t->Piece(tag, face, {{xf, hh, zn}, {xo, hh, zn}, {xo, hh, zs}, {xf, hh, zs}}, PieceKind::kHorizontal);
}

// The mantel of one face as a single piece of two rings, four points each. All three faces measure
// its underside from firebox 0, whose opening they share: elevation 6, firebox height 15 and
// mantel elevation 4 put it at 50, and a mantel height of 3 puts its top at 56.
void BuildPeninsulaMantle(int face)
{
    const auto t = CurrentBuildTarget();
    if (!t || !IsFace(face))
        return;
    const FireplaceState& s = t->s;
    const float w = s.faceWidth[0];
    const float d = s.faceDepth[0];
    const float mw = s.mantleWidth[face];
    const float b = 2 * (s.fireboxElevation[0] + s.fireboxHeight[0] + s.mantleElevation[face]);
    const float top = b + 2 * s.mantleHeight[face];
    const float md = 2 * s.mantleDepth[face];
    const PieceTag tag{face, kMantelComponent};
    if (face == 0) {
        t->Piece(tag, 0,
                 {{w + mw, b, 0}, {w + mw, top, 0}, {w - mw, top, 0}, {w - mw, b, 0},
                  {w + mw, b, md}, {w + mw, top, md}, {w - mw, top, md}, {w - mw, b, md}},
                 PieceKind::kUpright, 2);
        return;
    }
    // On the sides the rings are the mantel's two ends, at z1 and z2, whereas on the front they
    // are its back and front planes. The corners of both rings must keep the same order, so that
    // each point has its partner four places on.
    const float outer = face == 1 ? 2 * w + md : -md;
    const float inner = face == 1 ? 2 * w : 0.0f;
    const float z1 = -d + mw;
    const float z2 = -d - mw;
    t->Piece(tag, face,
             {{outer, b, z1}, {outer, top, z1}, {inner, top, z1}, {inner, b, z1},
              {outer, b, z2}, {outer, top, z2}, {inner, top, z2}, {inner, b, z2}},
             PieceKind::kUpright, 2);
}

// Builds the body first, then the included hearths, mantels and chimney, and calls
// FinishFireplaceBuild once all pieces exist. Sizes are copied into the body at the start, so the
// record must already hold its final values.
void BuildPeninsulaFireplace(bool resetView)
{
    const auto t = CurrentBuildTarget();
    if (!t)
        return;
    FireplaceState& s = t->s;
    const PeninsulaBody b(s);
    // Any elevation other than exactly 0 selects the seamed outline for both sides.
    const bool raised = s.fireboxElevation[0] != 0.0f;
    BuildFrontFace(*t, b.w, b.h, b.fw, b.fh, s.fireboxElevation[0], 0.0f, ComponentMaterial(s, kFaceComponent, 0),
                   kBodyTag, true);
    BuildPeninsulaSidePlane(*t, b, 2 * b.w, raised);
    BuildPeninsulaSidePlane(*t, b, 0.0f, raised);
    const float w2 = 2 * b.w;
    const float h2 = 2 * b.h;
    const float d2 = -2 * b.d;
    t->Piece(kBodyTag, 0, {{w2, 0, d2}, {w2, h2, d2}, {0, h2, d2}, {0, 0, d2}});
    t->Piece(kBodyTag, 0, {{w2, h2, 0}, {w2, h2, d2}, {0, h2, d2}, {0, h2, 0}}, PieceKind::kHorizontal);
    BuildPeninsulaChamber(*t, b);
    BuildPeninsulaTrims(*t, b);
    for (int face = 0; face < kFireplaceFaces; ++face) {
        if (s.hearthInclude[face]) {
            if (face == 0)
                BuildHearth(0);
            else
                BuildPenHearth(face);
        }
        if (s.mantleInclude[face])
            BuildPeninsulaMantle(face);
    }
    if (s.chimneyInclude)
        BuildChimney();
    FinishFireplaceBuild(s, resetView);
}
