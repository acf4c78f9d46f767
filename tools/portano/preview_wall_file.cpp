/*
 * Builds a throwaway design holding one wall and its window, writes it through the exchange writer
 * and returns the bytes. The writer works on shared globals, among them the current document, the
 * write version and the output buffer, so the design is made current and the version set just for
 * the write, and the buffer is swapped out before the design is disposed of.
 */
#include "tools/portano/preview_wall_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_settings.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"

#include <new>

namespace {

constexpr int32_t kWallFileVersion = 5000;
// Half of kWindowWidth plus 96, so 30 + 96 = 126, the same place FitPreviewWall puts the ends for
// a design 60 wide.
constexpr float kWallEnd = 126.0f;
constexpr float kWallThickness = 6.0f;
constexpr float kWallHeight = 104.0f;
constexpr float kWindowWidth = 60.0f;
constexpr float kWindowHeight = 160.0f;

Objex* MakeWall(Layer* layer)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* wall = CreateObject(kWallObj, 0, 1, white, RGBColor{}, kWallThickness, 6, 0, FloatRect{}, nullptr,
                               nullptr, nullptr, layer, nullptr);
    if (!wall)
        return nullptr;
    for (const float x : {kWallEnd, -kWallEnd}) {
        Poinz* p = CreatePointAt(x, 0.0f, 0.0f, wall);
        if (!p)
            return wall;
        p->startHeight = kWallHeight;
        AppendPointToObject(p, wall);
    }
    AppendObjectToLayer(wall, layer);
    return wall;
}

void AddWindow(Objex* wall)
{
    auto* record = new (std::nothrow) AttachmentRecord();
    // A wall left with fewer than two points has nothing to hang a window on, so it goes without
    // one; delete on a null record does nothing.
    if (!record || !wall->firstPoint || !wall->firstPoint->next) {
        delete record;
        return;
    }
    record->attachType = kWindowObj;
    record->style = kRectangularWindowStyle;
    record->startPoint = wall->firstPoint;
    record->endPoint = wall->firstPoint->next;
    record->startDistance = record->endDistance = kWallEnd;
    record->width = kWindowWidth;
    record->height = kWindowHeight;
    record->trimWidth = 3.0f;
    Objex* window = CreateObject(kWindowObj, 0, 1, RGBColor{65535, 65535, 65535}, RGBColor{}, 1.0f, 6, 0,
                                 FloatRect{}, nullptr, nullptr, nullptr, nullptr, record);
    // Until the window exists the record is still owned here and has to be freed by hand.
    if (!window) {
        delete record;
        return;
    }
    const Vector3 a = record->startPoint->position;
    const Vector3 b = record->endPoint->position;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a.x, a.z, b.x, b.z, &length);
    // The window's two points lie 96 and 156 along the wall from its first point at x = 126, which
    // is x = 30 and x = -30, centred on the origin.
    for (const float at : {kWallEnd - kWindowWidth * 0.5f, kWallEnd + kWindowWidth * 0.5f}) {
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(angle, at, &dx, &dz);
        if (Poinz* p = CreatePointAt(a.x + dx, a.y, a.z + dz, window))
            AppendPointToObject(p, window);
    }
    AppendChildToObject(window, wall);
}

}  // namespace

std::vector<uint8_t> MakePreviewWallFile()
{
    // The design made for the write becomes current only for the write.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, gCurDocument);
    DocumentModel* design = CreateDocumentModel();
    if (!design)
        return {};
    std::vector<uint8_t> bytes;
    {
        gCurDocument = design;
        const ScopedGlobal<int32_t> version(sWriteVersion, kWallFileVersion);
        Layer* layer = design->itsCurLayer;
        Objex* wall = layer ? MakeWall(layer) : nullptr;
        if (wall) {
            AddWindow(wall);
            BeginStreamWrite();
            DoWritePlugInHeader();
            DoWritePlugInDocState();
            WriteAPlugInLayer(layer);
            WritePlugInObjectRecord(wall);
            WriteStdShort(kExTagEnd);
            // Takes the bytes without copying them and leaves the shared buffer empty.
            bytes.swap(gOutDataBuffer);
        }
    }
    DisposeDocumentModel(design);
    return bytes;
}
