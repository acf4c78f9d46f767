#pragma once
// Drawer fronts (4022) and their trims (4041): with the drawers switch on,
// base units (4000, 4002) and islands (4004, both faces) get one drawer
// above each base door, in the door's column, between the rail over the
// door and the rail under the counter top. The stack from the floor:
// toe kick, rail, door, rail, drawer, rail, counter top.

void CreateDrawers();
void CreateDrawerTrim();
void ResizeDrawers();
void ResizeDrawersTrim();
