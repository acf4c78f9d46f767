#pragma once
// The home view of the component tool's 3D view: the fly-around camera at
// level height, looking across the design from twice its larger extent, so
// the whole preview wall is in sight. Outside fly-around only the camera's
// pitch and target are cleared. Nothing without a document.

void ComponentToolSetToHomeView();
