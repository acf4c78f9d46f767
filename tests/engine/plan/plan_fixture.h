#pragma once
// A current document in the top view at zoom 1, a recording painter made
// current for the plan, and shell services that stand in for the plan view:
// its overlay and its dirty region.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/view_state.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "tests/engine/plan/recording_paint_device.h"
#include "tests/support/engine_fixture.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

// The separate segments of an overlay path (each a move and a line).
inline std::vector<QLineF> Segments(const QPainterPath& path)
{
    std::vector<QLineF> lines;
    for (int i = 0; i + 1 < path.elementCount(); ++i) {
        const QPainterPath::Element a = path.elementAt(i);
        const QPainterPath::Element b = path.elementAt(i + 1);
        if (a.isMoveTo() && b.isLineTo())
            lines.emplace_back(QPointF(a), QPointF(b));
    }
    return lines;
}

inline std::vector<QLineF> ActiveSegments(const QDVDynamicDrawEngine& engine)
{
    return Segments(engine.pathFor(engine.activePathID())->path);
}

// The recorder, standing in for the current plan view too.
class PlanShell : public RecordingHooks, public PlanView {
public:
    void Install() override
    {
        RecordingHooks::Install();
        SetCurrentPlanView(this);
    }
    QDVDynamicDrawEngine* dynamicDrawEngine() override
    {
        OnCall("DynamicDrawEngine", {});
        return overlay;
    }
    bool needsToDrawRect(const QRectF& rect) override
    {
        // Whole view units are enough to tell rectangles apart in a record of calls.
        OnCall("PlanViewNeedsToDrawRect", std::to_string(qRound(rect.x())) + " " + std::to_string(qRound(rect.y())) +
                                              " " + std::to_string(qRound(rect.width())) + " " +
                                              std::to_string(qRound(rect.height())));
        askedRects.push_back(rect);
        return needsToDraw;
    }
    const QImage* traceImage() override
    {
        OnCall("TraceImage", {});
        return nullptr;
    }
    Base2DView* documentView() override { return view; }
    QDVDynamicDrawEngine* overlay = nullptr;
    Base2DView* view = nullptr;
    bool needsToDraw = true;
    std::vector<QRectF> askedRects;
};

struct PointSpec {
    Vector3 position;
    Vector3 in{};
    Vector3 out{};
    int16_t kind = 0;
    uint8_t selected = 0;
};

class PlanTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        planShell.Install();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        settings = doc->itsDocState;
        settings->zoom = 1.0f;
        UseTopView();
        painter = std::make_unique<QPainter>(&device);
        usePainter = std::make_unique<ScopedPlanPainter>(painter.get());
    }

    void TearDown() override
    {
        usePainter.reset();
        painter.reset();
        for (Objex* object : loose_)
            DeleteObj(object);
        loose_.clear();
        EngineTest::TearDown();
    }

    // The top view as the plan window sets it up: plan x across, plan z down.
    static void UseTopView()
    {
        gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
        gXViewAngle = 90.0f;
        gYViewAngle = 0.0f;
        gCosXAngle = std::cos(90.0f * gPiDiv180);
        gSinXAngle = std::sin(90.0f * gPiDiv180);
        gCosYAngle = 1.0f;
        gSinYAngle = 0.0f;
        gPerspective = 0;
    }

    // An object with the given points, linked nowhere; freed after the test.
    Objex* Loose(int16_t type, std::initializer_list<PointSpec> points, bool closed = false, int16_t rings = 1)
    {
        Objex* object = Make(type, points, closed, rings);
        loose_.push_back(object);
        return object;
    }

    // An object appended to a layer (the current layer by default).
    Objex* OnLayer(int16_t type, std::initializer_list<PointSpec> points, bool closed = false,
                   Layer* layer = nullptr)
    {
        Objex* object = Make(type, points, closed, 1);
        AppendObjectToLayer(object, layer ? layer : doc->itsCurLayer);
        return object;
    }

    static Objex* Make(int16_t type, std::initializer_list<PointSpec> points, bool closed, int16_t rings)
    {
        const RGBColor black;
        const FloatRect noBounds;
        Objex* object = CreateObject(type, closed ? 1 : 0, 1, black, black, 1.0f, 6, 0, noBounds, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
        object->ringCount = rings;
        for (const PointSpec& p : points) {
            AppendPointToObject(CreatePoint(p.kind, p.selected, 0, p.in.x, p.in.y, p.in.z, p.position.x,
                                            p.position.y, p.position.z, p.out.x, p.out.y, p.out.z, 0, 0, 0,
                                            nullptr),
                                object);
        }
        return object;
    }

    // A view coordinate as the platform gets it: plus 0.5, truncated.
    static double Round(double v) { return std::trunc(v + 0.5); }

    // The plan segment from (x1, z1) to (x2, z2) as the top view shows it.
    static QLineF PlanLine(double x1, double z1, double x2, double z2)
    {
        return QLineF(Round(x1), Round(z1), Round(x2), Round(z2));
    }

    std::vector<QLineF> DrawnLines()
    {
        FlushPlanLines();
        std::vector<QLineF> lines;
        for (const PaintRecord& record : device.Lines())
            lines.push_back(record.line);
        return lines;
    }

    std::vector<PaintRecord> DrawnLineRecords()
    {
        FlushPlanLines();
        return device.Lines();
    }

    PlanShell planShell;
    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
    RecordingPaintDevice device;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<ScopedPlanPainter> usePainter;

private:
    std::vector<Objex*> loose_;
};
