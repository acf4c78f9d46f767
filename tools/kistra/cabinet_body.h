#pragma once
// The body of a unit: base box (4020), wall box (4026), counter top (4023),
// toe kick (4025) and backsplash (4024). A Create step makes a family's
// pieces with provisional outlines and gives them the family's material; a
// Resize step corrects and derives the record, then places the pieces. The
// base box step runs first in every resize of a unit with a base part, the
// wall box step first for the wall unit: they hold the limits that let rails,
// stiles, doors, drawers and appliances fit, and correct the record rather
// than refuse a value.

void CreateBaseObj();
void CreateTopBoxObj();
void CreateCounterObj();
void CreateToeKickObj();
void CreateBacksplashObj();

void ResizeBaseObj();
void ResizeTopBoxObj();
void ResizeCounterObj();
void ResizeToeKickObj();
void ResizeBacksplashObj();
