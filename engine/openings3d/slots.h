#pragma once
// Every function of engine_openings3d that a tool program may replace
// (Replaceable, engine/model/replaceable.h), with the header that declares the
// slot and its host version. A tool installs its versions in
// tools/<program>/replacements.cpp.
//
//   slot                    header              host version
//   BuildAttachmentFrame    attachment_frame.h  HostBuildAttachmentFrame
//   BuildCustomWindowFrame  attachment_frame.h  HostBuildCustomWindowFrame

#include "engine/openings3d/attachment_frame.h"
