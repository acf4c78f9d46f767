#pragma once
// Every function of shell_inspectors that a tool program may replace
// (Replaceable, engine/model/replaceable.h), with the header that declares
// the slot and its host version. A tool installs its versions in
// tools/<program>/replacements.cpp.
//
//   slot                header            host version
//   ProgramInspectorPane  inspector_tables.h  HostProgramInspectorPane
//   ToolPropertyType    inspector_tables.h  HostToolPropertyType
//   WindowFlipsEnabled  opening_styles.h  HostWindowFlipsEnabled

#include "shell/inspectors/inspector_tables.h"
#include "shell/inspectors/opening_styles.h"
