#pragma once
// The fields of the settings block, step by step. The block is a little-endian
// image of DocState in an older compact arrangement: fields in declaration
// order, every number of two bytes or more at an even offset, and one zero
// byte (Pad) where a run of single bytes or text ends at an odd offset before
// such a number or at the end of the block. The record grew at its end, so
// the block of every older version is a prefix of the current one.
//
// Each step lists only the fields that its version added; the block of a
// version is every step up to and including its own. The same lists drive
// the reader and the writer through an Io with Value() overloads for each
// field type and Pad(), so the two directions cannot drift apart.

#include "engine/model/doc_state.h"

// The head every settings layout shares, up to the selection state and the
// two shorts after it; the object files' old block begins with it too.
template <typename Io, typename State>
void PaddedDocStateHeadFields(Io& io, State& s)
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
    io.Value(s.selectionState.ssStateFresh);
    io.Value(s.selectionState.ssFillPattern);
    io.Value(s.selectionState.ssFillPatID);
    io.Value(s.selectionState.ssFillColor);
    io.Pad();
    io.Value(s.selectionState.ssFillRGBColor);
    io.Value(s.selectionState.ssPenWidth);
    io.Pad();
    io.Value(s.selectionState.ssPenWidthValue);
    io.Value(s.selectionState.ssPenColor);
    io.Pad();
    io.Value(s.selectionState.ssPenRGBColor);
    io.Value(s.selectionState.ssPenStyle);
    io.Pad();
    io.Value(s.selectionState.ssPenStyleType);
    io.Value(s.selectionState.ssArrowPosition);
    io.Pad();
    io.Value(s.selectionState.ssArrowPosID);
    io.Value(s.selectionState.ssArrowHead);
    io.Pad();
    io.Value(s.selectionState.ssArrowHeadType);
    io.Value(s.selectionState.ssTextFrame);
    io.Pad();
    io.Value(s.selectionState.ssTextFrameID);
    io.Value(s.selectionState.ssTolerance);
    io.Pad();
    io.Value(s.selectionState.ssToleranceType);
    io.Value(s.selectionState.ssTextAlign);
    io.Pad();
    io.Value(s.selectionState.ssTextAlignType);
    io.Value(s.renderStyle);
    io.Value(s.setting059);
}

// Added by version 10000; the block ends at 794 bytes.
template <typename Io, typename State>
void PaddedDocState2Fields(Io& io, State& s)
{
    PaddedDocStateHeadFields(io, s);
    io.Value(s.exteriorWallThickness);
    io.Value(s.interiorWallThickness);
    io.Value(s.wallHeight);
    io.Value(s.wallColor);
    io.Value(s.setting064);
    io.Value(s.setting065);
    io.Value(s.doorStyle);
    io.Value(s.doorWidth);
    io.Value(s.doorHeight);
    io.Value(s.doorCasingWidth);
    io.Value(s.trimColor);
    io.Value(s.windowStyle);
    io.Value(s.windowDivisions);
    io.Value(s.windowWidth);
    io.Value(s.windowHeight);
    io.Value(s.windowElevation);
    io.Value(s.windowCasingWidth);
    io.Value(s.skylightTrimColor);
    io.Value(s.setting078);
    io.Value(s.roofPitch2);
    io.Value(s.roofPitch);
    io.Value(s.roofColor);
    io.Value(s.setting082);
    io.Value(s.dimensionFontSize);
    io.Value(s.dimensionTextBackColor);
    io.Value(s.unitSystem);
    io.Value(s.printZoom);
    io.Value(s.printScale);
    io.Value(s.planScaleIndex);
    io.Value(s.viewAngle);
    io.Value(s.viewPoint);
    io.Value(s.setting091);
    io.Value(s.setting092);
    io.Value(s.setting093);
    io.Value(s.setting094);
    io.Value(s.setting095);
    io.Value(s.setting096);
    io.Value(s.setting097);
    io.Value(s.setting098);
    io.Value(s.background3DStyle);
    io.Value(s.background3DColor);
    io.Value(s.roofStyle);
    io.Value(s.setting102);
    io.Pad();
    io.Value(s.setting103);
    io.Value(s.cameraMode);
    io.Value(s.setting105);
    io.Value(s.setting106);
    io.Value(s.setting107);
    io.Pad();
    io.Value(s.customColorTable);
    io.Value(s.backgroundTextureID);
    io.Value(s.setting110);
    io.Value(s.setting111);
    io.Value(s.setting112);
    io.Pad();
    io.Value(s.setting113);
    io.Value(s.setting114);
    io.Pad();
    io.Value(s.pathWidth);
    io.Value(s.setting116);
    io.Value(s.setting117);
    io.Value(s.setting118);
    io.Value(s.setting119);
    io.Pad();
    io.Value(s.edgingColor);
    io.Value(s.fenceStyle);
    io.Value(s.setting122);
    io.Value(s.setting123);
    io.Value(s.setting124);
    io.Value(s.setting125);
    io.Value(s.fenceColor);
    io.Value(s.gateWidth);
    io.Value(s.setting128);
    io.Value(s.gateColor);
    io.Value(s.lotTextureID);
    io.Value(s.plantAge);
    io.Value(s.gridStyle);
}

// Added by version 10300; the block ends at 1418 bytes.
template <typename Io, typename State>
void PaddedDocState3Fields(Io& io, State& s)
{
    io.Value(s.stairWidth);
    io.Value(s.stairRiserHeight);
    io.Value(s.stairTreadDepth);
    io.Value(s.stairRailHeight);
    io.Value(s.stairLeftRail);
    io.Value(s.stairRightRail);
    io.Value(s.railHeight);
    io.Value(s.railBalusterSpacing);
    io.Value(s.setting141);
    io.Value(s.setting142);
    io.Value(s.traceImagePath);
    io.Value(s.traceImageVisible);
    io.Pad();
    io.Value(s.traceImageScaleH);
    io.Value(s.traceImageScaleV);
    io.Value(s.showDimensions);
    io.Value(s.showCallouts);
    io.Value(s.setting149);
    io.Pad();
    io.Value(s.setting150);
    io.Value(s.inactiveFloorColor);
    io.Value(s.setting152);
    io.Pad();
    io.Value(s.shadowOpacity);
    io.Value(s.setting154);
    io.Value(s.setting155);
    io.Value(s.setting156);
    io.Value(s.renderQuality);
    io.Value(s.lightIntensity);
    io.Value(s.studSpacing);
    io.Value(s.setting160);
    io.Value(s.setting161);
    io.Value(s.setting162);
    io.Value(s.shadowMapSetting);
    io.Value(s.setting164);
    io.Value(s.documentDirty);
    io.Value(s.setting166);
}

// Added by version 10350, 10351; the block ends at 1444 bytes.
template <typename Io, typename State>
void PaddedDocState35Fields(Io& io, State& s)
{
    io.Value(s.deckHeight);
    io.Value(s.deckIncludeRails);
    io.Pad();
    io.Value(s.deckRailHeight);
    io.Value(s.deckBalusterSpacing);
    io.Value(s.deckSkirting);
    io.Value(s.setting172);
    io.Value(s.deckStepLeftRail);
    io.Value(s.deckStepRightRail);
    io.Value(s.deckStepWidth);
    io.Value(s.deckStepDepth);
}

// Added by version 10400; the block ends at 1592 bytes.
template <typename Io, typename State>
void PaddedDocState40Fields(Io& io, State& s)
{
    io.Value(s.visiblePlans);
    io.Value(s.foundationPlanMask);
    io.Value(s.floorPlanMask);
    io.Value(s.electricalPlanMask);
    io.Value(s.plumbingPlanMask);
    io.Value(s.roofingPlanMask);
    io.Value(s.hvacPlanMask);
    io.Value(s.deckPlanMask);
    io.Value(s.landscapePlanMask);
    io.Value(s.detailPlanMask);
    io.Value(s.currentPlan);
    io.Value(s.clearViewOpacity);
    io.Value(s.setting189);
    io.Pad();
    io.Value(s.setting190);
    io.Value(s.workingElevation);
    io.Value(s.elevationSelectionState.ssStateFresh);
    io.Value(s.elevationSelectionState.ssBaseElevation);
    io.Value(s.elevationSelectionState.ssBaseElevationValue);
    io.Value(s.setting193);
    io.Pad();
    io.Value(s.shadowQuality);
    io.Value(s.foundationWidth);
    io.Value(s.stiffenerBeamWidth);
    io.Value(s.stiffenerBeamDepth);
    io.Value(s.pierDiameter);
    io.Value(s.floorThickness);
    io.Value(s.receptacleStyle);
    io.Value(s.receptacleStyle2);
    io.Value(s.switchStyle);
    io.Value(s.switchStyle2);
    io.Value(s.setting204);
    io.Value(s.bathTubLength);
    io.Value(s.bathTubWidth);
    io.Value(s.spaTubLength);
    io.Value(s.spaTubWidth);
    io.Value(s.showerLength);
    io.Value(s.showerWidth);
    io.Value(s.ductWidth);
    io.Value(s.ductHeight);
    io.Value(s.slopeDescent);
    io.Value(s.setting214);
    io.Value(s.setting215);
}

// Added by version 10410; the block ends at 1614 bytes.
template <typename Io, typename State>
void PaddedDocState41Fields(Io& io, State& s)
{
    io.Value(s.setting216);
    io.Value(s.setting217);
    io.Value(s.setting218);
    io.Value(s.setting219);
    io.Value(s.setting220);
    io.Value(s.setting221);
    io.Pad();
}

// Added by version 10450; the block ends at 1650 bytes.
template <typename Io, typename State>
void PaddedDocState45Fields(Io& io, State& s)
{
    io.Value(s.setting222);
    io.Value(s.showFraming);
    io.Value(s.setting224);
    io.Value(s.roofLeftSoffit);
    io.Value(s.roofRightSoffit);
    io.Value(s.roofBaseSoffit);
    io.Value(s.roofIncludeSoffits);
    io.Value(s.roofSoffitDepth);
    io.Value(s.cutAwayLevel);
    io.Value(s.cutAwayStep);
    io.Value(s.setting232);
    io.Value(s.curvedWallSegmentLength);
    io.Value(s.backgroundTextureScale);
    io.Value(s.lotTextureScale);
}

// Added by version 10500; the block ends at 1798 bytes.
template <typename Io, typename State>
void PaddedDocState50Fields(Io& io, State& s)
{
    io.Value(s.interiorFillColor);
    io.Value(s.nextObjectID);
    io.Value(s.nextPointID);
    io.Value(s.textFont);
    io.Value(s.flyAltitude);
    io.Value(s.walkEyeHeight);
    io.Value(s.viewTarget);
    io.Value(s.foundationPlanColor);
    io.Value(s.floorPlanColor);
    io.Value(s.electricalPlanColor);
    io.Value(s.plumbingPlanColor);
    io.Value(s.roofingPlanColor);
    io.Value(s.hvacPlanColor);
    io.Value(s.deckPlanColor);
    io.Value(s.landscapePlanColor);
    io.Value(s.detailPlanColor);
    io.Value(s.snapOffset);
}

// Added by version 10700, 10701, 10750; the block ends at 1904 bytes.
template <typename Io, typename State>
void PaddedDocState70Fields(Io& io, State& s)
{
    io.Value(s.floorDepth);
    io.Value(s.wallAutoFlooring);
    io.Value(s.wallHeight2);
    io.Value(s.wallHeight3);
    io.Value(s.wallPitchA);
    io.Value(s.wallPitchB);
    io.Value(s.wallDisplayFlags);
    io.Value(s.wallDimensionFrom);
    io.Value(s.wallStyle);
    io.Value(s.wallFoundation);
    io.Value(s.doorElevation);
    io.Value(s.stairTotalRise);
    io.Value(s.stairSkirtWalls);
    io.Value(s.stairOpenSteps);
    io.Value(s.lightStyle);
    io.Value(s.lightDimmer);
    io.Value(s.lightRadius);
    io.Value(s.lightFalloff);
    io.Value(s.lightAmbient);
    io.Value(s.lightOn);
    io.Value(s.roofElevationMode);
    io.Value(s.deckOpenSteps);
    io.Pad();
    io.Value(s.pathStyle);
    io.Value(s.detailEditLevel);
    io.Value(s.detailDisplayDims);
    io.Value(s.setting278);
    io.Value(s.setting279);
    io.Value(s.sunEnabled);
    io.Pad();
    io.Value(s.sunAzimuth);
    io.Value(s.sunElevation);
    io.Value(s.sunShadowQuality);
    io.Value(s.lightBrightness);
    io.Value(s.viewPitch);
    io.Value(s.shadingContrast);
}

// Added by version 10800; the block ends at 3478 bytes.
template <typename Io, typename State>
void PaddedDocState80Fields(Io& io, State& s)
{
    io.Value(s.backgroundTexturePath);
    io.Value(s.lotTexturePath);
    io.Value(s.setting289);
    io.Value(s.setting290);
    io.Value(s.setting291);
    io.Value(s.setting292);
    io.Value(s.setting293);
    io.Value(s.terrainGridSpacing);
    io.Value(s.setting295);
    io.Value(s.setting296);
    io.Value(s.terrainFilePath);
    io.Value(s.doorTrimDetail);
    io.Value(s.customTrimDetail);
    io.Value(s.wallTrimDetail);
}

// Added by version 10900, 11000; the block ends at 3650 bytes.
template <typename Io, typename State>
void PaddedDocState90Fields(Io& io, State& s)
{
    io.Value(s.lightGlow);
    io.Pad();
    io.Value(s.skylightStyle);
    io.Value(s.skylightWidth);
    io.Value(s.skylightLength);
    io.Value(s.skylightFrameWidth);
    io.Value(s.surfaceSubdivisions);
    io.Value(s.showTopographyLines);
    io.Pad();
    io.Value(s.topographyLinesColor);
    io.Value(s.imperialReadoutFormat);
    io.Value(s.metricReadoutFormat);
    io.Value(s.angleReadoutFormat);
    io.Value(s.northAngle);
    io.Value(s.backgroundLighting);
    io.Value(s.stairClosedStringer);
    io.Value(s.stairLargeBase);
    io.Value(s.setting316);
    io.Value(s.setting317);
    io.Value(s.currentLiveViewName);
    io.Value(s.setting319);
}

// Added by version 11100; the block ends at 3662 bytes.
template <typename Io, typename State>
void PaddedDocState110Fields(Io& io, State& s)
{
    io.Value(s.wireFrameColor);
    io.Value(s.gridColor);
}

// Added by version 11200; the block ends at 3698 bytes.
template <typename Io, typename State>
void PaddedDocStateFields(Io& io, State& s)
{
    io.Value(s.setting322);
    io.Value(s.setting323);
    io.Value(s.setting324);
    io.Value(s.liveViewDefault1);
    io.Value(s.liveViewDefault2);
    io.Value(s.liveViewDefault3);
    io.Value(s.setting328);
    io.Value(s.setting329);
    io.Value(s.setting330);
    io.Pad();
}
