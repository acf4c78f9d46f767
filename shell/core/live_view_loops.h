#pragma once
// The loops that a press in the plan view runs to drive the 3D view: the
// camera marker's arrow turns the walk-through camera, its square moves the
// camera (or the fly-around target), and the zoom tool zooms the plan while
// the mouse moves up or down. Each reads the plan view's own mouse events
// until the button goes up and dispatches nothing else.

class QDVDocumentView;

// The press is the plan view's current track event. Nothing without a view,
// a current document with settings, or (for the marker loops) the layers
// "First Floor" and "Third Floor".
void RealTimeTrackAngleD3D(QDVDocumentView* view);
void RealTimeTrackPositionD3D(QDVDocumentView* view);
void RealTimeZoom(QDVDocumentView* view);
