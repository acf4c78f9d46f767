// Rebuilding the property line after a survey edit: 2,000 legs replotted from
// the first corner and the drawing centred, next to a plain loop that places
// the same corners and centres them once. Runs after every edit of a leg; the
// goal is at most five times the plain loop.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/transforms.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/replacements.h"
#include "tools/plotara/survey_points.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kLegs = 2000;

class Survey {
public:
    Survey()
    {
        document = CreateDocumentModel();
        gCurDocument = document;
        TranslateObject.Install(&PlotaraTranslateObject);
        StartSurvey();
        for (int i = 0; i < kLegs; ++i) {
            SurveyListNode* node = NewSurveyListNode();
            node->point.pointID = gCurSurvey->nextPointID;
            node->point.meridian = i % 2 ? kMeridianSouth : kMeridianNorth;
            node->point.degrees = static_cast<int16_t>(i % 90);
            node->point.minutes = static_cast<int16_t>(i % 60);
            node->point.lineDirection = i % 3 ? 0 : 1;
            node->point.length = 10.0f + static_cast<float>(i % 7);
            AddSurveyListNode(gSurveyListHead, node);
        }
        PlotAndConnectSurveyPoint(gSurveyListHead->next);
        ReconstructPropertyLine();
    }
    ~Survey()
    {
        DiscardSurvey();
        TranslateObject.Restore();
        DisposeDocumentModel(document);
        gCurDocument = nullptr;
    }
    DocumentModel* document;
};

void BM_ReconstructPropertyLine(benchmark::State& state)
{
    Survey survey;
    for (auto _ : state) {
        ReconstructPropertyLine();
        benchmark::DoNotOptimize(CurrentPropertyLine()->pointCount);
    }
}
BENCHMARK(BM_ReconstructPropertyLine)->Unit(benchmark::kMicrosecond);

// The same corners placed in a plain loop into a fresh line, centred once.
void BM_PlainCornerLoop(benchmark::State& state)
{
    Survey survey;
    Layer* layer = survey.document->itsCurLayer;
    for (auto _ : state) {
        Objex* line = CreateObject(kPropertyLineObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 2, FloatRect{}, nullptr,
                                   nullptr, nullptr, layer, nullptr);
        float x = 0.0f, z = 0.0f;
        AppendPointToObject(CreatePointAt(x, 0.0f, z, line), line);
        for (const SurveyListNode* node = gSurveyListHead->next; node; node = node->next) {
            const SurveyPoint& leg = node->point;
            float dx = 0.0f, dz = 0.0f;
            const float angle = ConvertSurveyAngleToNormalAngle(leg.degrees, leg.minutes, leg.seconds);
            GetPointFromLengthAndAngle((90.0f - angle) * 0.017453292f, leg.length * 2.0f, &dx, &dz);
            x += dx;
            z += dz;
            AppendPointToObject(CreatePointAt(x, 0.0f, z, line), line);
        }
        Objex* kept = layer->firstObject;
        layer->firstObject = line;
        UpdateObjectRootBounds(line, false, false);
        FloatRect box;
        CenterObjects(false, &box);
        layer->firstObject = kept;
        DeleteObj(line);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_PlainCornerLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
