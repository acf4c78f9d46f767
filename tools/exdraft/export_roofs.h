#pragma once
// The export tool's versions of the four-point roof and the ceiling symbols:
// laid out as the plan's (plan_symbols.h), written as polyline and line
// records while the walk exports; slope arrows through the plan's shared
// arrow, whose strokes the export's DrawLine writes. The roof stays the
// current export object; a ceiling is current again after any temporary
// object it draws.

#include <cstdint>

struct Objex;
struct RECT;
struct TransformPreview;

void ExportDrawRoof(Objex* roof, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void ExportDrawHipGableCeiling(Objex* ceiling, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void ExportDrawCeilingBarrel(Objex* ceiling);
void ExportDrawCeilingBeam(Objex* ceiling);
void ExportDrawCeilingDome(Objex* ceiling, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void ExportDrawSlantedTrayCeiling(Objex* ceiling, const RECT* dirty, int32_t flags,
                                  const TransformPreview* transform);
