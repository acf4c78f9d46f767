#pragma once
// The fields of a fireplace's components (faces, fireboxes, hearths, mantels,
// chimney and pots: sizes, switches and materials) in the one order that
// both of the record's byte forms keep: the record's stream form, where a
// run of flag bytes of odd length is followed by a pad byte that keeps the
// 16-bit values aligned (the two pot flags need none), and the undo
// snapshot's part, which has no pads. Io is a LittleEndianWriter or
// LittleEndianReader (engine/fileformats/little_endian_fields.h).

template <typename Io, typename State>
void FireplaceElementFields(Io& io, State& s, bool padded)
{
    io.Value(s.faceInclude);
    if (padded)
        io.Pad();
    io.Value(s.faceWidth);
    io.Value(s.faceHeight);
    io.Value(s.faceDepth);
    io.Value(s.faceTextureID);
    io.Value(s.faceColor);
    io.Value(s.faceTextureScale);

    io.Value(s.fireboxWidth);
    io.Value(s.fireboxHeight);
    io.Value(s.fireboxDepth);
    io.Value(s.fireboxElevation);
    io.Value(s.fireboxTextureID);
    io.Value(s.fireboxColor);
    io.Value(s.fireboxTextureScale);

    io.Value(s.hearthInclude);
    if (padded)
        io.Pad();
    io.Value(s.hearthWidth);
    io.Value(s.hearthHeight);
    io.Value(s.hearthDepth);
    io.Value(s.hearthTextureID);
    io.Value(s.hearthColor);
    io.Value(s.hearthTextureScale);
    io.Value(s.angledHearth);

    io.Value(s.mantleInclude);
    if (padded)
        io.Pad();
    io.Value(s.mantleWidth);
    io.Value(s.mantleHeight);
    io.Value(s.mantleDepth);
    io.Value(s.mantleElevation);
    io.Value(s.mantleTextureID);
    io.Value(s.mantleColor);
    io.Value(s.mantleTextureScale);

    io.Value(s.chimneyInclude);
    if (padded)
        io.Pad();
    io.Value(s.chimneyWidth);
    io.Value(s.chimneyHeight);
    io.Value(s.chimneyDepth);
    io.Value(s.chimneyElevation);
    io.Value(s.chimneyTextureID);
    io.Value(s.chimneyColor);
    io.Value(s.chimneyTextureScale);

    io.Value(s.chimneyPotInclude);
    io.Value(s.chimneyPotWidth);
    io.Value(s.chimneyPotHeight);
    io.Value(s.chimneyPotDepth);
    io.Value(s.chimneyPotElevation);
    io.Value(s.chimneyPotTextureID);
    io.Value(s.chimneyPotColor);
    io.Value(s.chimneyPotTextureScale);
}
