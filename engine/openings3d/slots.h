#pragma once
// Every function of engine_openings3d that a tool program may replace
// (Replaceable, engine/model/replaceable.h), with the header that declares the
// slot and its host version. A tool installs its versions in
// tools/<program>/replacements.cpp.
//
//   slot                    header              host version
//   BuildAttachmentFrame    attachment_frame.h  HostBuildAttachmentFrame
//   BuildCustomWindowFrame  attachment_frame.h  HostBuildCustomWindowFrame
//   CarveCustomOpening      opening_holes.h     HostCarveCustomShape
//   CarveDoorWindowAttachment  wall_faces.h     HostCarveDoorWindowAttachment
//   CreateMoulding          wall_trims.h        HostCreateMoulding
//   CreatePaneling          wall_trims.h        HostCreatePaneling
//   BuildCustomTrimPlanesForWalls  wall_trims.h  HostBuildCustomTrimPlanesForWalls
//   CreateRoofAttachmentTrimPlane  roof_openings.h  HostCreateRoofAttachmentTrimPlane

#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/roof_openings.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/openings3d/wall_trims.h"
