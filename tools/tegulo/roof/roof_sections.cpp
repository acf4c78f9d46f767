/*
 * Turns the eaves outline of a wall structure into roof sections by way of a straight skeleton,
 * and keeps the lists that trimming and the write-back work from. An outline becomes a contour,
 * the contour a skeleton, and each contour edge with a face a section; gables are then folded and
 * the sections trimmed and drawn before the call returns. Upper-floor regions must be registered
 * before the roof below them is built, as trimming reads them at that moment. The imported IDs
 * shrink as objects are matched, and what remains is the deletion list.
 */
#include "tools/tegulo/roof/roof_sections.h"

#include "engine/model/globals.h"
#include "engine/model/shell_services.h"
#include "tools/tegulo/roof/roof_trimming.h"
#include "tools/tegulo/roof/straight_skeleton.h"

#include <algorithm>
#include <cmath>
#include <new>

std::vector<WallBoundary> gSecondFloorWalls;
std::vector<WallBoundary> gThirdFloorWalls;
const std::vector<WallBoundary> gEmptyVector;
std::list<unsigned long> gImportedObjIDList;

namespace {

// The lists own their point arrays, while copies of a WallBoundary share the pointer. Clearing
// right after the release keeps a freed array from being used or released again.
void ReleaseRegions(std::vector<WallBoundary>& regions)
{
    for (WallBoundary& region : regions)
        delete[] region.points;
    regions.clear();
}

void ResetRoofSectionGlobals()
{
    ReleaseRegions(gSecondFloorWalls);
    ReleaseRegions(gThirdFloorWalls);
    gImportedObjIDList.clear();
}

// Registers the reset while the program starts up. It stands below the lists so that they are
// constructed before it runs.
const bool sRegistered = RegisterGlobalsReset(&ResetRoofSectionGlobals);

void ShowNoRoofStructureAlert()
{
    AlertRequest request;
    request.message = kNoRoofStructureTitle;
    request.informative = kNoRoofStructureMessage;
    request.buttons = {"OK"};
    request.sheet = true;
    gShellServices.Alert(request);
}

// The sections' point arrays belong to this call.
struct SectionList {
    std::vector<RoofSection> sections;
    ~SectionList()
    {
        for (RoofSection& section : sections)
            delete[] section.points;
    }
};

// The eave runs from the first point to the last one that is clearly apart from it. For (0,0),
// (5,5), (10,0), (0,0.0005) the last point is within 0.001 of the first and is passed over, so the
// eave ends at (10,0). If no point is far enough away, both ends stay the same.
void SetEaveEnds(RoofSection& section)
{
    const VertexPoint& first = section.points[0];
    section.eaveStartX = first.x;
    section.eaveStartZ = first.z;
    section.eaveEndX = first.x;
    section.eaveEndZ = first.z;
    const double apart = 0.001f;
    for (long k = section.pointCount - 1; k >= 1; --k) {
        const VertexPoint& p = section.points[k];
        if (std::abs(double(p.x) - double(first.x)) > apart || std::abs(double(p.z) - double(first.z)) > apart) {
            section.eaveEndX = p.x;
            section.eaveEndZ = p.z;
            return;
        }
    }
}

}  // namespace

bool BuildSkeletonStructure(RoofOutline outline)
{
    if (!outline.points || outline.count <= 2)
        return false;

    // The outline arrives with z turned over; the skeleton wants the interior
    // on the right of each edge.
    const double slope = std::atan(double(outline.section.pitch) / 12.0);
    std::vector<CEdge> contour;
    std::vector<long> source;  // the outline point of each corner
    for (long i = 0; i < outline.count; ++i) {
        // A counter-clockwise outline is read backwards, so both kinds reach the skeleton with the
        // same turning direction.
        const long k = outline.isClockwise ? i : outline.count - 1 - i;
        const VertexPoint& p = outline.points[k];
        if (!p.isValid)
            continue;
        const CEdge edge(p.x, 0.0, p.z, slope);
        // Repeated corners go, as the skeleton drops them.
        if (!contour.empty() && contour.back() == edge)
            continue;
        contour.push_back(edge);
        source.push_back(k);
    }

    CStraightSkeleton builder;
    CSkeleton lines;
    // Fewer than three corners leave the skeleton empty, which takes the same alert and false
    // result as a failed build.
    if (contour.size() >= 3) {
        builder.MakeSkeleton(contour);
        lines = builder.CompleteWingedEdgeStructure(contour);
    }
    if (lines.empty()) {
        ShowNoRoofStructureAlert();
        return false;
    }

    SectionList list;
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const std::vector<C3DPoint> face = FaceOfContourEdge(lines, contour[i].point, contour[j].point);
        if (face.empty())
            continue;
        RoofSection section = outline.section;
        section.drawPanel = true;
        // A shape code belongs to the wall segment starting at its point. Read backwards, four
        // points come as 3, 2, 1, 0, and the first edge, from 3 to 2, is the segment that starts
        // at point 2: the code is found at source[j], not source[i].
        section.shapeCode = outline.points[outline.isClockwise ? source[i] : source[j]].shapeCode;
        section.pointCount = static_cast<long>(face.size());
        section.points = new (std::nothrow) VertexPoint[face.size()];
        if (!section.points)
            continue;
        for (size_t k = 0; k < face.size(); ++k) {
            section.points[k].x = static_cast<float>(face[k].x + outline.section.centreX);
            // Subtracting turns z back over while moving to world coordinates: with centreZ 100, a
            // face z of 30 becomes 70.
            section.points[k].z = static_cast<float>(outline.section.centreZ - face[k].z);
        }
        SetEaveEnds(section);
        list.sections.push_back(section);
    }

    // Must come before trimming, which draws the sections, and relies on neighbouring sections
    // being neighbours in the list.
    AdjustSectionsForGables(list.sections);
    if (list.sections.empty())
        return true;
    // All sections are copies of one template, so the first one's floor and trim flag hold for
    // all.
    const RoofSection& first = list.sections.front();
    if (!first.trimPanels) {
        TrimRoofPanels(list.sections, gEmptyVector);
    } else if (first.floorNumber == 1) {
        TrimRoofPanels(list.sections, gSecondFloorWalls);
    } else if (first.floorNumber == 2) {
        TrimRoofPanels(list.sections, gThirdFloorWalls);
    } else {
        // The third floor has nothing above it; another floor has no upper
        // walls kept: its roof is drawn whole rather than lost.
        TrimRoofPanels(list.sections, gEmptyVector);
    }
    return true;
}

void AddRegionToWallRegionList(VertexPoint* points, long count, short floor)
{
    if (points && count > 2 && floor == 2) {
        gSecondFloorWalls.push_back({points, count});
    } else if (points && count > 2 && floor == 3) {
        gThirdFloorWalls.push_back({points, count});
    } else {
        delete[] points;
    }
}

void InsertObjectIDIntoList(unsigned long id)
{
    gImportedObjIDList.push_back(id);
}

// Takes off one occurrence per call: with 7, 9, 7 on the list, asking for 7 returns 1 and leaves
// 9, 7. Ask for every exported object before building the deletion list, or objects still in use
// will be on it.
long DetermineExportActionForObject(unsigned long id)
{
    const auto it = std::find(gImportedObjIDList.begin(), gImportedObjIDList.end(), id);
    if (it == gImportedObjIDList.end())
        return 0;
    gImportedObjIDList.erase(it);
    return 1;
}

long* ConstructObjectDeletionList(unsigned long* count)
{
    const size_t size = gImportedObjIDList.size();
    // Set before either null return, so a caller has to test the pointer and not the count alone.
    if (count)
        *count = size;
    if (size == 0)
        return nullptr;
    long* ids = new (std::nothrow) long[size];
    if (!ids)
        return nullptr;
    size_t i = 0;
    for (unsigned long id : gImportedObjIDList)
        ids[i++] = static_cast<long>(id);
    return ids;
}
