#pragma once
// Roof sections from the eaves outline of one closed exterior wall structure:
// one polygon per outline edge, the face of that edge in the straight
// skeleton, carrying the panel settings of the section template. Also the
// upper-floor wall regions that trimming cuts against and the identifiers of
// the objects that came from the host, which the write-back consults.
//
// The lists live as long as the program (ResetEngineGlobals empties them).

#include "tools/tegulo/roof/roof_records.h"

#include <list>
#include <vector>

extern std::vector<WallBoundary> gSecondFloorWalls;
extern std::vector<WallBoundary> gThirdFloorWalls;
extern const std::vector<WallBoundary> gEmptyVector;
extern std::list<unsigned long> gImportedObjIDList;

// Builds the sections, folds gables and hands them to trimming, which draws
// them. False for a missing or too short outline, and, after telling the user,
// when no skeleton can be built. The caller keeps outline.points.
bool BuildSkeletonStructure(RoofOutline outline);

// Keeps the outline of an upper-floor wall structure for trimming. The array
// (allocated with new[]) always passes to the list: kept for floors 2 and 3
// with more than two points, released otherwise.
void AddRegionToWallRegionList(VertexPoint* points, long count, short floor);

void InsertObjectIDIntoList(unsigned long id);
// 1 when the ID came from the host (its first occurrence is then taken off
// the list): the object replaces a host object. 0: it is new.
long DetermineExportActionForObject(unsigned long id);
// The IDs still on the list, as a new[] array the caller releases; null when
// the list is empty or the array cannot be had. count is always the list's size.
long* ConstructObjectDeletionList(unsigned long* count);

// The alert texts shown when no roof structure can be found.
inline constexpr const char* kNoRoofStructureTitle = "Unable to determine a roof structure for this design.";
inline constexpr const char* kNoRoofStructureMessage =
    "Try adjusting the locations of your points and ensure adequate space exists between parallel wall and "
    "region sections.";
