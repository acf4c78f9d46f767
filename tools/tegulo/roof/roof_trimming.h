#pragma once
// What is drawn of a wall structure's roof sections: gable sections fold into
// their neighbours, and sections are cut against the outlines of the floor
// above so that no panel runs through the upper storey. Every surviving
// section or piece goes to the panel drawer.

#include "tools/tegulo/roof/roof_records.h"

#include <functional>
#include <vector>

// Makes the roof panel of one section; the roof tool installs it at start-up.
using RoofPanelDrawer = std::function<void(RoofSection&)>;
void SetRoofPanelDrawer(RoofPanelDrawer drawer);

// Hands the section to the drawer when it is to be drawn and has points.
void DrawRoofPlaneForSection(RoofSection& section);

// Hides gable triangles and moves the shared apex of both neighbours to the
// middle of the gable's eave.
void AdjustSectionsForGables(std::vector<RoofSection>& sections);

// Whether the section lies inside every region (up to the first region
// without points); true with no points or no regions.
bool IsPanelCompletelyCovered(RoofSection& section, std::vector<WallBoundary> regions);

// Draws the pieces of the section outside all regions, each as a copy of the
// section with its own outline; pieces is left empty.
void ClippingEngine(RoofSection* section, std::vector<RoofSection>& pieces, std::vector<WallBoundary>& regions);

// Draws every section, cut against the regions when there are any.
void TrimRoofPanels(std::vector<RoofSection>& sections, std::vector<WallBoundary> regions);
