#pragma once
// The legs' labels beside the property line: each straight segment shows the
// leg that made it (found by the survey point ID of its end corner) as its
// point ID, its course in the current notation and its length, each part as
// the survey settings switch it, on a box of the plan's background. No
// dimension line, extension line or arrow is drawn for the line.
//   DimensionWallSegment (engine/plan/dimension_objects.h)  <- PlotaraDimensionWallSegment

#include <cstdint>
#include <string>

struct Objex;
struct Poinz;
struct SurveyPoint;
struct SurveySettings;

// Every other kind as the host's; a property line's straight segments are
// labelled whether or not the document shows dimensions.
void PlotaraDimensionWallSegment(Objex* object, Poinz* a, Poinz* b, uint8_t side);

// "<ID>: ", "<course> ", "- <length>" (no dash without the course), as the
// flags ask; empty with every flag off. The length is the leg's own.
std::string SurveyLabelText(const SurveyPoint& leg, const SurveySettings& settings);

// The label 15 view units off the plan segment (x1, z1)-(x2, z2), on the
// side the flag gives.
void DrawSurveyDimensionLine(const Poinz* end, float x1, float z1, float x2, float z2, uint8_t side);
// The label centred on the view line (x1, y1)-(x2, y2), reading along it.
void DrawSurveyDimensionText(const Poinz* end, float x1, float y1, float x2, float y2);
