#pragma once
// Moving, rotating and flipping the whole plan. Unlike the selection
// transforms these take every point, selected or not, locked or not, carry
// every skylight and dormer of a roof, and flip about the working-plane axes
// through the origin; a flip also exchanges the two sides of wall segments.

#include <cstdint>

struct Objex;
struct TransformRecord;

// Plan flip commands: 5363 mirrors left to right in the plan, 5364 (any other
// number) top to bottom.
constexpr int32_t kFlipPlanLeftRight = 5363;
constexpr int32_t kFlipPlanTopBottom = 5364;

// Moves every point by the working-plane components of the record's offset.
void TranslatePlanObject(Objex* object, const TransformRecord* record);
// Rotates every point about the record's centre by its angle.
void RotatePlanObject(Objex* object, const TransformRecord* record);
// Mirrors every point by the flip command.
void FlipPlanObject(Objex* object, int32_t command);
// FlipPlanObject on every object of a skylight's symbol list.
void PlanFlipSkylightSymbols(Objex* firstSymbol, int32_t command);
