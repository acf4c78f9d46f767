#pragma once
// The survey drawn as the property line: an open polyline, the first object
// of the current layer, whose corners are reached by walking the legs from
// the first corner. Each corner carries its survey point ID (pointSpareLong):
// -1 for the first, n for the end of leg n. A leg of L inches spans 2L units.

#include <cstdint>

struct Objex;
struct Poinz;
struct SurveyListNode;

// The imported line's object ID (0 none), and the centre of its plan bounds
// before start-up moved it.
extern uint32_t gImportedPropertyLineObjectID;
extern float gPLCenterX;
extern float gPLCenterY;
// How far start-up's centring moved the drawing; the write-back takes it
// back, so an unedited line returns where it came from.
extern float gPLCenteringOffsetX;
extern float gPLCenteringOffsetY;
// The plans the host had the imported line on. In the tool the line lies on
// the current plan like every line it draws, or the plan would not show it;
// the write-back gives the host's plans back.
extern int32_t gImportedPropertyLinePlanBits;

// The line: the first object of the current layer, or null.
Objex* CurrentPropertyLine();

void PlotAndConnectSurveyPoint(const SurveyListNode* node);
void ReconstructPropertyLine();
void RemovePropertyLine();
void DeriveSurveyPointsFromImportedObject(Objex* line);
void CompleteImportedObjectVector(Poinz* first, Objex* line);
bool IsPropertyLineLinearBased(const Objex* object);
// Moves the line back by the offset start-up's centring applied.
void PositionImportedPropertyLine(Objex* object);
