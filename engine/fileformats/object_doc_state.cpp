#include "engine/fileformats/object_doc_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/little_endian_fields.h"

namespace {

// One list drives both directions, so reader and writer cannot drift apart.
template <typename Io, typename State>
void OBJDocStateFields(Io& io, State& s)
{
    io.Value(s.originOffset);
    io.Value(s.setting002);
    io.Value(s.origin3D);
    io.Value(s.viewOrientation);
    io.Value(s.moveAxisX);
    io.Value(s.moveAxisY);
    io.Value(s.moveAxisZ);
    io.Value(s.setting008);
    io.Value(s.setting009);
    io.Value(s.showGrid);
    io.Value(s.snapToGrid);
    io.Pad();
    io.Value(s.gridSpacing);
    io.Value(s.snapSpacing);
    io.Value(s.setting014);
    io.Value(s.setting015);
    io.Value(s.penStyle);
    io.Value(s.penWidth);
    io.Value(s.setting018);
    io.Value(s.lotBounds);
    io.Value(s.setting020);
    io.Value(s.setting021);
    io.Value(s.setting022);
    io.Value(s.setting023);
    io.Value(s.setting024);
    io.Value(s.lotSizeUnit);
    io.Value(s.lotSizeFeet);
    io.Value(s.dimensionArrowStyle);
    io.Value(s.dimensionOffsetH);
    io.Value(s.dimensionOffsetV);
    io.Value(s.dimensionToleranceStyle);
    io.Value(s.setting031);
    io.Value(s.setting032);
    io.Value(s.lotColor);
    io.Value(s.penColor);
    io.Value(s.clearViewColor);
    io.Value(s.planBackgroundColor);
    io.Value(s.dimensionReadoutStyle);
    io.Value(s.setting038);
    io.Value(s.setting039);
    io.Pad();
    io.Value(s.drawingScale);
    io.Value(s.setting041);
    io.Value(s.worldUnitCode);
    io.Value(s.setting043);
    io.Pad();
    io.Value(s.scaleFactor);
    io.Value(s.inverseDrawingScale);
    io.Value(s.splineSteps);
    io.Value(s.multigonSides);
    io.Value(s.setting048);
    io.Value(s.pickTolerance);
    io.Value(s.curveTension);
    io.Value(s.zoom);
    io.Value(s.setting052);
    io.Value(s.setting053);
    io.Value(s.setting054);
    io.Value(s.dimensionFlags);
    io.Value(s.setting056);
    auto& ss = s.selectionState;
    io.Value(ss.ssStateFresh);
    io.Value(ss.ssFillPattern);
    io.Value(ss.ssFillPatID);
    io.Value(ss.ssFillColor);
    io.Pad();
    io.Value(ss.ssFillRGBColor);
    io.Value(ss.ssPenWidth);
    io.Pad();
    io.Value(ss.ssPenWidthValue);
    io.Value(ss.ssPenColor);
    io.Pad();
    io.Value(ss.ssPenRGBColor);
    io.Value(ss.ssPenStyle);
    io.Pad();
    io.Value(ss.ssPenStyleType);
    io.Value(ss.ssArrowPosition);
    io.Pad();
    io.Value(ss.ssArrowPosID);
    io.Value(ss.ssArrowHead);
    io.Pad();
    io.Value(ss.ssArrowHeadType);
    io.Value(ss.ssTextFrame);
    io.Pad();
    io.Value(ss.ssTextFrameID);
    io.Value(ss.ssTolerance);
    io.Pad();
    io.Value(ss.ssToleranceType);
    io.Value(ss.ssTextAlign);
    io.Pad();
    io.Value(ss.ssTextAlignType);
    io.Value(s.renderStyle);
    io.Value(s.setting059);
    io.Value(s.old238);
    io.Value(s.old246);
    io.Value(s.old252);
    io.Value(s.old254);
    io.Value(s.old266);
    io.Value(s.old272);
    io.Value(s.old274);
    io.Value(s.old282);
    io.Value(s.old298);
    io.Value(s.old304);
    io.Value(s.old306);
    io.Value(s.old314);
    io.Value(s.old326);
    io.Value(s.old328);
    io.Value(s.old334);
    io.Value(s.old338);
    io.Pad();
    io.Value(s.old340);
    io.Value(s.old344);
    io.Value(s.old368);
    io.Value(s.old370);
    io.Value(s.old382);
    io.Value(s.old388);
    io.Value(s.old676);
    io.Value(s.old678);
    io.Pad();
}

}  // namespace

void ApplePortWritePaddedOBJDocState(const OBJDocState* record)
{
    if (!record)
        return;
    LittleEndianWriter writer;
    OBJDocStateFields(writer, *record);
}

bool ApplePortReadPaddedOBJDocState(OBJDocState* record)
{
    if (StreamBytesLeft() < kOBJDocStateSize)
        return false;
    OBJDocState read;
    LittleEndianReader reader;
    OBJDocStateFields(reader, read);
    if (StreamReadFailed())
        return false;
    if (record)
        *record = read;
    return true;
}
