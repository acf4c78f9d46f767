/*
 * Finds what lies under a point of the 3D view by drawing the scene in OpenGL's selection mode and
 * taking the nearest named hit. The pick point and mode travel to the scene code through globals,
 * which are set around a single drawing pass; the hit records then go to ChoosePickName, and the
 * winning name is mapped back to an object.
 */
#include "engine/render/pick_3d.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/plan_display.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/render_passes.h"
#include "engine/render/rt_frame.h"
#include "engine/render/selection_names.h"

#include <GL/gl.h>

#include <memory>
#include <new>

namespace {

constexpr int16_t kPickQuality = 8;
// The largest 32-bit value, which scales the integer depths of hit records to 0 to 1.
constexpr double kMaxDepth = 4294967295.0;

// Drops every list the pass compiled: they hold the pick region and names.
void DropCompiledLists()
{
    ResetSceneDisplayList();
    ResetViewpointDisplayList();
    ResetBackgroundDisplayList();
    ResetLotDisplayList();
    ResetFlatLotDisplayList();
    ResetBaseLotDisplayList();
}

}  // namespace

// Each record holds a name count, the least and greatest depth, and then the names. Hits are
// negative when the buffer overflowed, which gives no name.
std::optional<uint32_t> ChoosePickName(const uint32_t* buffer, size_t words, int32_t hits)
{
    if (!buffer || hits <= 0)
        return std::nullopt;
    float best = 100.0f;
    uint32_t winner = kUnnamedPickName;
    size_t at = 0;
    for (int32_t hit = 0; hit < hits; ++hit) {
        if (words - at < 3)
            break;
        const uint32_t count = buffer[at];
        const float depth = static_cast<float>(buffer[at + 1] / kMaxDepth);
        at += 3;
        // A record that runs past the buffer ends the search; earlier hits still count.
        if (count > words - at)
            break;
        for (uint32_t i = 0; i < count; ++i) {
            // The strict comparison lets the first of equal depths win, so a record with names 7
            // and 9 can only yield 7.
            if (depth < best) {
                best = depth;
                winner = buffer[at + i];
            }
        }
        at += count;
    }
    return winner;
}

std::optional<PickResult> Pick3DPlaneObject(QPoint point)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return std::nullopt;
    std::unique_ptr<GLuint[]> buffer(new (std::nothrow) GLuint[kPickBufferWords]());
    // A pick draws no colour: the frame on show stays where it is.
    const ScopedLiveViewColorUntouched untouched;
    if (!buffer || !BeginLiveViewFrame())
        return std::nullopt;

    // The buffer must be set before selection mode is entered, and the name calls must follow,
    // because OpenGL ignores them in other modes.
    glSelectBuffer(static_cast<GLsizei>(kPickBufferWords), buffer.get());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(kUnnamedPickName);
    gPickX = static_cast<float>(point.x());
    gPickY = static_cast<float>(point.y());
    gRealTimeDraw = 1;
    gGLPickMode = 1;
    const int16_t quality = settings->background3DStyle;
    // Borrowed for this pass and put back after drawing, so the pick does not depend on the user's
    // style.
    settings->background3DStyle = kPickQuality;
    RTInitializeGLScene();
    RTSetViewpoint(settings);
    RealTimeRenderGLPlaneObjects(gGLPlaneObjects.first);
    settings->background3DStyle = quality;
    glFlush();
    gRealTimeDraw = 0;
    gGLPickMode = 0;
    // Leaving selection mode is what returns the hit count, -1 on overflow.
    const GLint hits = glRenderMode(GL_RENDER);

    PickResult result;
    const std::optional<uint32_t> name = ChoosePickName(buffer.get(), kPickBufferWords, hits);
    buffer.reset();
    // Tested first because ChoosePickName also returns nothing on overflow, which counts as
    // Unnamed.
    if (hits == 0) {
        result.outcome = PickOutcome::Empty;
    } else if (!name || *name == kUnnamedPickName) {
        result.outcome = PickOutcome::Unnamed;
    } else if (*name == kTerrainPickName) {
        result.outcome = PickOutcome::Terrain;
    } else if (PlaneObject* object = PlaneObjectForSelectionName(*name)) {
        result.outcome = PickOutcome::PlaneObject;
        result.object = object;
    } else {
        result.outcome = PickOutcome::Unnamed;
    }
    // The lists compiled above hold the pick region and the names.
    DropCompiledLists();
    return result;
}
