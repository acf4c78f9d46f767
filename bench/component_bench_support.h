/*
 * Sets up the whole drawing in a constructor and takes it down in the destructor. The outlines go
 * on the document's floor, while the preview wall sits on a separate layer and carries the window
 * as its child. The wall is also published through the global gPreviewWallObject, so only one
 * drawing should live at a time. Making the document current is left to the user of the drawing.
 */
#pragma once
// The component tool's bench drawing: 200 casing outlines of six corners on
// the current floor of a new document, and the preview wall with its custom
// window on a layer of its own.

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "tools/portano/component_outlines.h"

#include <new>
#include <utility>
#include <vector>

namespace component_bench {

inline constexpr int kOutlines = 200;

struct Drawing {
    DocumentModel* document = nullptr;
    Layer* previewLayer = nullptr;
    Objex* window = nullptr;
    std::vector<Objex*> outlines;

    Drawing()
    {
        document = CreateDocumentModel();
        DocState* s = document->itsDocState;
        s->drawingScale = 72.0f;
        s->worldUnitCode = 1;
        s->viewOrientation = 2;
        Layer* floor = document->itsCurLayer;
        for (int i = 0; i < kOutlines; ++i) {
            // Places the outlines in 10 rows of 20. Each is 20 units wide and deep, so a step of
            // 30 leaves gaps of 10: index 27 starts at x 210, z -30.
            const float x = static_cast<float>(i % 20) * 30.0f;
            const float z = -static_cast<float>(i / 20) * 30.0f;
            Objex* outline = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 3.0f, 0, 0, FloatRect{},
                                          nullptr, nullptr, nullptr, floor, nullptr);
            outline->subtype = 3;
            outline->ringCount = 1;
            outline->param4 = kWindowCasingComponent;
            for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {20.f, -5.f}, {20.f, -15.f}, {10.f, -20.f},
                                         {0.f, -20.f}})
                AppendPointToObject(CreatePointAt(x + dx, 0.0f, z + dz, outline), outline);
            AppendObjectToLayer(outline, floor);
            // Comes after all six corners are appended, so that the bounds can take in the whole
            // outline.
            UpdateObjectBounds(outline);
            outlines.push_back(outline);
        }
        previewLayer = CreateLayer("Preview Wall", 1, 1, nullptr);
        Objex* wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 6, 0, FloatRect{}, nullptr,
                                   nullptr, nullptr, previewLayer, nullptr);
        AppendPointToObject(CreatePointAt(-600, 0, 0, wall), wall);
        AppendPointToObject(CreatePointAt(600, 0, 0, wall), wall);
        AppendObjectToLayer(wall, previewLayer);
        auto* record = new (std::nothrow) AttachmentRecord();
        record->style = kCustomWindowStyle;
        // The record points at the wall's own two points, not the window's, so the wall must have
        // both before this.
        record->startPoint = wall->firstPoint;
        record->endPoint = wall->firstPoint->next;
        // Matches the window's points, which run from -300 to 300 in the middle of the 1,200 unit
        // wall.
        record->width = 600.0f;
        record->height = 300.0f;
        record->trimWidth = 3.0f;
        window = CreateObject(kWindowObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                              nullptr, nullptr, record);
        AppendPointToObject(CreatePointAt(-300, 0, 0, window), window);
        AppendPointToObject(CreatePointAt(300, 0, 0, window), window);
        // The window was created without a layer and is not appended to one; it is reached through
        // the wall.
        AppendChildToObject(window, wall);
        gPreviewWallObject = wall;
    }

    ~Drawing()
    {
        // Cleared first, so that the global does not point at a wall whose layer has been disposed
        // of.
        gPreviewWallObject = nullptr;
        DisposeLayer(previewLayer);
        DisposeDocumentModel(document);
    }
};

}  // namespace component_bench
