#pragma once
// The final-quality frame of the 3D view: drawn when the view repaints with
// gRefreshRender set, when the user asks for a final render and when the view
// is exported or printed. The camera is the real-time frame's; an
// anti-aliased frame (gRenderOpenGLAntiAlias, set by its callers) draws the
// scene once per jitter entry, each moved by a sub-pixel offset, and shows
// the mean. Escape (BreakOpenRender) stops it between passes and inside a
// pass; an interrupted frame is not shown and the status line says so.

#include <cstdint>

struct DocState;

// A final-quality frame is being drawn by the view.
extern uint8_t gRenderGL;
// Anti-aliasing passes are drawn several side by side in one larger frame
// (fewer runs of the rasterizer; the mean agrees with passes drawn one by one
// to within a colour step at a few edge pixels, the rasterizer's rounding
// of window positions away from the origin); false draws each pass in the
// view's frame, as tests compare.
extern bool gFinalPassesSideBySide;
// Passes drawn side by side in one batch are summed by the rasterizer's
// threads straight into the view's frame (the same bytes as reading each
// part back and adding it here); false reads them back, as tests compare.
extern bool gFinalPassSumsOnRasterizer;
// A quick frame holds its alpha at the 1 of its first clear while it is
// drawn (HoldLiveViewFrameAlpha), so showing it needs no pass that makes it
// opaque; false makes it opaque by that pass, as tests compare.
extern bool gQuickFrameAlphaHeld;

// Draws the final-quality frame (with shadows when the settings ask for
// them). A call made while a frame is being drawn does nothing: showing a
// frame paints the view at once, and a paint that started the render again
// would draw over the running one's buffers and leave it a blank light map.
void RefreshGLScene();
// Whether RefreshGLScene draws the frame with shadows for these settings
// (their maps and progress come first), not as one walk of the scene.
bool RefreshGLSceneDrawsShadows(const DocState& settings);
// Whether RefreshGLScene is drawing a frame now.
bool GLSceneRefreshing();
void RenderGLScene();
void InitializeGLScene();
void InitializeAntiAliasGLScene(double fov, double aspect, double jitterX, double jitterY, double ignored);
void accPerspective(double fovy, double aspect, double zNear, double zFar, double pixdx, double pixdy, double eyedx,
                    double eyedy, double focus);
void accFrustum(double left, double right, double bottom, double top, double zNear, double zFar, double pixdx,
                double pixdy, double eyedx, double eyedy, double focus);
void FinalizeGLScene();

// Passes of an anti-aliased frame for the stored count: 0 becomes 8 and is
// stored back; 1 to 8, 15 and 24 are taken as they are; any other count (a
// damaged file) renders 8 and leaves the stored value alone.
int32_t AntiAliasPassCount(DocState& settings);
