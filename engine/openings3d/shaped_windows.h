#pragma once
// Windows of the shaped styles (arches, quarter arches, chipped and cut
// corners, triangles, pentagon, parallelogram, octagon, circle). Each builder
// computes the opening's outline standing in the wall's plane, pushes it
// through the wall into a frame that lines the opening from 2.0 plan units
// beyond one face to 2.0 beyond the other, finishes it in the window's slot-1
// material and makes it the window's only piece. Outlines that depend on a
// direction run from the second point when the flip flag is set; circles,
// octagons and pentagons always start at the first point. A radius, cut,
// slant or chip that a width of 0 would make 0 is 1.0 instead.
//
// Each answers 1 when the frame replaced the pieces. A missing input, a style
// the builder does not serve, or a frame that cannot be made leaves the old
// pieces as they were.

#include <cstdint>

struct Objex;

// 601 semicircle, 602 arch half as high, 603 and 604 the same on straight sides.
int BuildArchedWindowFrame(Objex* window, int16_t style);
// 605/606 quarter arch on sides, 607/608 the same half as high, 609/610
// quarter circle, 624/625 quarter ellipse; the crown stands over the far end.
int BuildQtrArchedWindowFrame(Objex* window, int16_t style);
// 611/612 one corner chipped by half the width, 613 both by a quarter.
int BuildChipCornerWindowFrame(Objex* window, int16_t style);
// 614/615 the corner over the start cut at 45 degrees across the width,
// 616/617 a right triangle.
int BuildTriangleCornerWindowFrame(Objex* window, int16_t style);
// 618 a triangle on a flat base (the height unused), 619 a pentagon.
int BuildPentagonWindowFrame(Objex* window, int16_t style);
// A parallelogram as high as it is wide, slanted by a quarter of the width.
int BuildParallelogramWindowFrame(Objex* window);
// An octagon filling a square of the width, corners cut by 0.3 of it.
int BuildOctagonWindowFrame(Objex* window);
// A circle of the width, 37 points from the bottom round to the bottom.
int BuildCircleWindowFrame(Objex* window);
