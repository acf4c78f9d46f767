// The firebox lining, the hearth, the chimney and its pots, shared by the
// styles (the peninsula has a chamber of its own in place of the lining).

#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_frame.h"

namespace {

// The lining narrows to this share of the opening's width on each side at
// the back, and its top falls by this share of the opening's height.
constexpr float kBackInset = 0.1f;
constexpr float kTopFall = 0.07f;

// Coordinates are twice the stored inches, so a width w centred on x runs from x - w to x + w, and
// a face spans 0 to twice its width. With a 60 wide face and a 36 by 28 firebox at elevation 15,
// xo is 24, xo2 96, floor 30 and top 86; the back narrows to 31.2 and 88.8 and its top drops to
// 82.08.
void BuildFireboxPieces(const BuildTarget& t, int firebox)
{
    FireplaceState& s = t.s;
    const bool throughBody = s.style == kSplitSingleFireplace;
    if (throughBody) {
        // One firebox from the Front face to the Back face.
        const float depth = s.faceDepth[0] + s.faceDepth[1];
        // Both stored depths are overwritten, 24 and 24 giving 48, so the record matches what is
        // built. Either index ends up as firebox 0, so asking for both would add the same tunnel
        // twice.
        s.fireboxDepth[0] = depth;
        s.fireboxDepth[1] = depth;
        firebox = 0;
    }
    const auto [zf, dir] = PlacementOfFace(s, firebox);
    const float w = s.faceWidth[throughBody ? 0 : firebox];
    const float fw = s.fireboxWidth[firebox];
    const float fh = s.fireboxHeight[firebox];
    const float floor = 2 * s.fireboxElevation[firebox];
    const float top = floor + 2 * fh;
    const float xo = w - fw;
    const float xo2 = w + fw;
    float xb = xo + kBackInset * (2 * fw);
    float xb2 = xo2 - kBackInset * (2 * fw);
    float hb = top - kTopFall * (2 * fh);
    if (throughBody) {
        xb = xo;
        xb2 = xo2;
        hb = top;
    }
    // dir points out of the body, the way the hearth reaches, so the minus sends the lining
    // inwards.
    const float zb = zf - dir * 2 * s.fireboxDepth[firebox];
    const PieceTag tag{firebox, kFireboxComponent};
    t.Piece(tag, firebox, {{xo2, floor, zf}, {xo2, top, zf}, {xb2, hb, zb}, {xb2, floor, zb}});
    t.Piece(tag, firebox, {{xo, floor, zf}, {xo, top, zf}, {xb, hb, zb}, {xb, floor, zb}});
    t.Piece(tag, firebox, {{xo2, top, zf}, {xb2, hb, zb}, {xb, hb, zb}, {xo, top, zf}});
    t.Piece(tag, firebox, {{xo2, floor, zf}, {xb2, floor, zb}, {xb, floor, zb}, {xo, floor, zf}},
            PieceKind::kHorizontal);
    // The tunnel gets no back wall, because it has to stay open into the other face.
    if (!throughBody)
        t.Piece(tag, firebox, {{xb2, floor, zb}, {xb2, hb, zb}, {xb, hb, zb}, {xb, floor, zb}});
}

// One pot of two rings standing on the chimney top, spanning z1 to z2.
void BuildPot(const BuildTarget& t, int pot, float base, float z1, float z2)
{
    // The points form two rings of four, bottom then top, in the same corner order. z1 and z2 may
    // come either way round, as the two split pots do.
    const FireplaceState& s = t.s;
    const float x1 = BodyCentreX(s) + s.chimneyPotWidth[pot];
    const float x2 = BodyCentreX(s) - s.chimneyPotWidth[pot];
    const float top = base + 2 * s.chimneyPotHeight[pot];
    t.Piece({pot, kChimneyPotComponent}, pot,
            {{x1, base, z1}, {x1, base, z2}, {x2, base, z2}, {x2, base, z1},
             {x1, top, z1}, {x1, top, z2}, {x2, top, z2}, {x2, top, z1}},
            PieceKind::kUpright, 2);
}

}  // namespace

void BuildFirebox(int firebox)
{
    const auto t = CurrentBuildTarget();
    if (!t || firebox < 0 || firebox >= kFireplaceFireboxes)
        return;
    BuildFireboxPieces(*t, firebox);
}

void BuildHearth(int face)
{
    const auto t = CurrentBuildTarget();
    if (!t || !IsFace(face))
        return;
    const FireplaceState& s = t->s;
    const auto [zf, dir] = PlacementOfFace(s, face);
    const float w = s.faceWidth[face];
    const float hw = s.hearthWidth[face];
    const float hh = 2 * s.hearthHeight[face];
    const float reach = 2 * s.hearthDepth[face];
    const float xl = w - hw;
    const float xr = w + hw;
    // The angled front edge grows by the reach on each side, so the ends run at 45 degrees. A 60
    // wide, 18 deep hearth on a 60 wide face has its back edge from 0 to 120 and its front edge
    // from -36 to 156.
    const bool angled = s.angledHearth == 1;
    const float xl2 = angled ? xl - reach : xl;
    const float xr2 = angled ? xr + reach : xr;
    const float zh = zf + dir * reach;
    // The peninsula keeps the hearth's ends upright pieces.
    const PieceKind ends = s.style == kPeninsulaFireplace ? PieceKind::kUpright : PieceKind::kHorizontal;
    const PieceTag tag{face, kHearthComponent};
    t->Piece(tag, face, {{xr2, 0, zh}, {xr2, hh, zh}, {xl2, hh, zh}, {xl2, 0, zh}});
    t->Piece(tag, face, {{xr2, 0, zh}, {xr2, hh, zh}, {xr, hh, zf}, {xr, 0, zf}}, ends);
    t->Piece(tag, face, {{xl2, 0, zh}, {xl2, hh, zh}, {xl, hh, zf}, {xl, 0, zf}}, ends);
    t->Piece(tag, face, {{xr2, hh, zh}, {xr, hh, zf}, {xl, hh, zf}, {xl2, hh, zh}}, PieceKind::kHorizontal);
    // Only a hearth wider than the face shows its back beside the body; otherwise this piece would
    // lie against the face and is left out.
    if (s.hearthWidth[face] > s.faceWidth[face])
        t->Piece(tag, face, {{xr, 0, zf}, {xr, hh, zf}, {xl, hh, zf}, {xl, 0, zf}});
}

void BuildChimney()
{
    const auto t = CurrentBuildTarget();
    if (!t)
        return;
    FireplaceState& s = t->s;
    // The chimney stands on the top of the body.
    s.chimneyElevation = s.faceHeight[0];
    const float hb = 2 * s.faceHeight[0];
    const float ht = hb + 2 * s.chimneyHeight;
    const float xc = BodyCentreX(s);
    const float zc = BodyCentreZ(s);
    const float cw = s.chimneyWidth;
    const float cd = s.chimneyDepth;
    const PieceTag tag{0, kChimneyComponent};
    t->Piece(tag, 0, {{xc + cw, hb, zc + cd}, {xc + cw, ht, zc + cd}, {xc - cw, ht, zc + cd}, {xc - cw, hb, zc + cd}});
    t->Piece(tag, 0, {{xc + cw, hb, zc + cd}, {xc + cw, ht, zc + cd}, {xc + cw, ht, zc - cd}, {xc + cw, hb, zc - cd}});
    t->Piece(tag, 0, {{xc - cw, hb, zc + cd}, {xc - cw, ht, zc + cd}, {xc - cw, ht, zc - cd}, {xc - cw, hb, zc - cd}});
    t->Piece(tag, 0, {{xc + cw, hb, zc - cd}, {xc + cw, ht, zc - cd}, {xc - cw, ht, zc - cd}, {xc - cw, hb, zc - cd}});
    t->Piece(tag, 0, {{xc + cw, ht, zc + cd}, {xc + cw, ht, zc - cd}, {xc - cw, ht, zc - cd}, {xc - cw, ht, zc + cd}},
             PieceKind::kHorizontal);
    if (PotsShown(s))
        BuildChimneyPots();
}

bool PotsShown(const FireplaceState& s)
{
    // Outside the split styles the second pot's flag is ignored, even when set.
    return IsSplitStyle(s) ? (s.chimneyPotInclude[0] || s.chimneyPotInclude[1]) : s.chimneyPotInclude[0] != 0;
}

void BuildChimneyPots()
{
    const auto t = CurrentBuildTarget();
    if (!t)
        return;
    FireplaceState& s = t->s;
    // Worked out from the heights rather than from chimneyElevation, so the pots do not depend on
    // BuildChimney having run. The stored elevation is in inches, 55 + 96 = 151, while the base
    // below is doubled, 302.
    const float standOn = s.faceHeight[0] + s.chimneyHeight;
    s.chimneyPotElevation[0] = standOn;
    s.chimneyPotElevation[1] = standOn;
    const float base = 2 * s.faceHeight[0] + 2 * s.chimneyHeight;
    const float zc = BodyCentreZ(s);
    auto centred = [&](int pot) { BuildPot(*t, pot, base, zc + s.chimneyPotDepth[pot], zc - s.chimneyPotDepth[pot]); };
    if (!IsSplitStyle(s)) {
        centred(0);
        return;
    }
    const bool primary = s.chimneyPotInclude[0] != 0;
    const bool secondary = s.chimneyPotInclude[1] != 0;
    if (primary && secondary) {
        // One behind the other, with three equal gaps along the chimney's depth.
        const float cd = s.chimneyDepth;
        // In doubled units the chimney is 2 * cd deep and each gap is 2 * g. With a depth of 24
        // and two pots of 6, g is 4: the front pot runs from zc + 16 to zc + 4, the back one from
        // zc - 16 to zc - 4, with gaps of 8.
        const float g = (cd - s.chimneyPotDepth[0] - s.chimneyPotDepth[1]) / 3;
        const float front = zc + cd - 2 * g;
        const float back = zc - cd + 2 * g;
        BuildPot(*t, 0, base, front, front - 2 * s.chimneyPotDepth[0]);
        BuildPot(*t, 1, base, back, back + 2 * s.chimneyPotDepth[1]);
    } else if (primary) {
        centred(0);
    } else if (secondary) {
        centred(1);
    }
}
