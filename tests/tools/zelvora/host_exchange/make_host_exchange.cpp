// Writes exchange files as the host writes them for the sun tool, so the
// tool's own reader is checked against the real writer: a design with an
// object of every kind whose data the stream carries, saved views and the
// default palette, in the versions 11000 and 12000, with and without a sun
// block.
//
// usage: make_host_exchange <folder> [block file]
// Writes host11000.azf, host12000.azf (with the block when given) and
// host_noblock.azf; the settings carry the values of kHostSettings below.

#include "engine/fileformats/exchange_write.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "tests/engine/fileformats/exchange_test_support.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

Objex* NewObject(int16_t type, Layer* layer, std::initializer_list<Vector3> points)
{
    return exchange_test::NewExchangeObject(type, layer, points);
}

Objex* Add(int16_t type, Layer* layer, std::initializer_list<Vector3> points)
{
    Objex* object = NewObject(type, layer, points);
    AppendObjectToLayer(object, layer);
    return object;
}

char* Text(const char* text)
{
    char* copy = new char[std::strlen(text) + 10]();
    std::strcpy(copy, text);
    return copy;
}

void BuildDesign(DocumentModel* document)
{
    Layer* first = document->itsLayers;
    Layer* second = first->next;

    // A wall with a door, a window and a custom base trim.
    Objex* wall = Add(kWallObj, first, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}});
    wall->param1 = 96.0f;
    for (int16_t type : {kDoorObj, kWindowObj}) {
        Objex* member = NewObject(type, first, {{10, 0, 0}, {30, 0, 0}});
        AppendChildToObject(member, wall);
        auto* record = new AttachmentRecord();
        record->attachType = type;
        record->style = type == kDoorObj ? kCustomDoorStyle : 1;
        record->startPoint = wall->firstPoint;
        record->endPoint = wall->firstPoint->next;
        record->width = 36.0f;
        record->height = 80.0f;
        if (type == kDoorObj)
            record->partLists[0] = NewObject(kLineObj, nullptr, {{0, 0, 0}, {1, 0, 1}});
        member->typeData = record;
    }
    auto* trim = reinterpret_cast<TrimRecord*>(wall->firstPoint->leftTrim);
    trim->baseKind = 65536;
    trim->baseProfile = NewObject(kLineObj, nullptr, {{0, 0, 0}, {2, 0, 2}});

    // A roof with a skylight, and a deck with a member.
    Objex* roof = Add(kRoofObj, first, {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}});
    Objex* skylight = NewObject(kSkylightObj, first, {{5, 0, 5}, {10, 0, 10}});
    auto* roofRecord = new RoofAttachmentRecord();
    roofRecord->attachType = kSkylightObj;
    roofRecord->host = skylight;
    skylight->typeData = roofRecord;
    AppendChildToObject(skylight, roof);
    Objex* deck = Add(kDeckObj, second, {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}});
    Objex* steps = NewObject(kDeckStepsObj, second, {{0, 0, 0}, {5, 0, 0}});
    steps->typeData = new AttachmentRecord();
    AppendChildToObject(steps, deck);

    // Texts, a photo, a plant picture.
    Objex* text = Add(kStandardTextObj, second, {{0, 0, 0}});
    text->typeData = Text("A label");
    Objex* dynamic = Add(kDynamicTextObj, second, {{1, 0, 1}});
    dynamic->typeData = Text("Area");
    Objex* photo = Add(kPhotoObj, second, {{2, 0, 2}, {3, 0, 3}});
    photo->sourceObject = Text("/pictures/photo.png");
    Objex* plant = Add(kPlantObj, second, {{4, 0, 4}});
    plant->subtype = 153;
    plant->typeData = Text("Oak.png");

    // A plain group, a mesh group with one facet, a cabinet group.
    Objex* group = Add(kGroupObj, second, {});
    AppendChildToObject(NewObject(kLineObj, nullptr, {{0, 0, 0}, {5, 0, 5}}), group);
    Objex* mesh = Add(kGroupObj, second, {});
    mesh->subtype = kMeshGroup;
    auto* meshData = new MeshData();
    meshData->name = Text("Imported");
    auto* facet = new FacetList();
    facet->vertexCount = 3;
    facet->vertices = new float[9]();
    facet->texCoords = new float[6]();
    facet->normals = new float[9]();
    meshData->firstFacetList = facet;
    mesh->typeData = meshData;
    AppendChildToObject(NewObject(kLineObj, nullptr, {{0, 0, 0}, {1, 0, 0}}), mesh);
    Objex* cabinet = Add(kGroupObj, second, {});
    cabinet->subtype = kCabinetGroup;
    cabinet->typeData = new CabinetState();
    AppendChildToObject(NewObject(kFloorObj, nullptr, {{0, 0, 0}, {24, 0, 0}, {24, 0, 24}}), cabinet);

    // Two saved views.
    for (const char* name : {"Front", "Garden"}) {
        if (LiveViewsList* view = AddLiveViewsListEntry())
            std::snprintf(view->name, sizeof view->name, "%s", name);
    }

    DocState* s = document->itsDocState;
    s->lightIntensity = 1234.5f;
    s->lightBrightness = 77;
    s->shadingContrast = 1.75f;
    s->northAngle = -30.0f;
    s->backgroundLighting = 1;
}

bool Write(const std::string& path, int32_t version)
{
    if (!PlugInFileWrite(path.c_str(), 128, 0, version)) {
        std::fprintf(stderr, "make_host_exchange: %s not written\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_host_exchange <folder> [block file]\n");
        return 2;
    }
    const std::string folder = argv[1];
    ResetEngineGlobals();
    DocumentModel* document = CreateDocumentModel();
    if (!document)
        return 1;
    gCurDocument = document;
    BuildDesign(document);
    if (!Write(folder + "/host_noblock.azf", 12000))
        return 1;
    std::string block;
    if (argc == 3) {
        std::ifstream in(argv[2], std::ios::binary);
        block.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::unique_ptr<uint8_t[]> data(new uint8_t[block.size() + 1]());
    std::memcpy(data.get(), block.data(), block.size());
    StorePlugInData(std::move(data), static_cast<int32_t>(block.size()), 128);
    bool ok = Write(folder + "/host11000.azf", 11000) && Write(folder + "/host12000.azf", 12000);
    DisposeDocumentModel(document);
    return ok ? 0 : 1;
}
