// Writes the cabinet tool's appliance models into the built-in 3D symbol
// folder below the share folder: each a few plain boxes of imported solid
// pieces, written by the engine's own object file writer.
//
// The cabinet tool centres a model across x and z, lifts it by a height that
// depends on the appliance and moves it along z into its opening, so a model
// is drawn about its own reference: y = 0 is the height the tool lifts to,
// and a box's depth is the part that shows in the opening.
//
// usage: make_appliance_models <share folder> <stamp file>

#include "content/share_folder.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "engine/model/units.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Inches: width along x, depth along z, and how far the box reaches above
// and below the model's reference height.
struct Box {
    float width, depth, above, below;
};

struct Model {
    const char* file;
    std::vector<Box> boxes;
};

const Model kModels[] = {
    {"DoubleOven.qtm", {{27, 3.2f, 51, 0}}},
    {"SingleOven.qtm", {{27, 3.2f, 28, 0}}},
    {"OvenRange.qtm", {{29, 20, 2, 34}}},
    {"Microwave.qtm", {{22, 2, 11, 0}}},
    {"BaseOven.qtm", {{27, 4, 0, 26}}},
    {"Range.qtm", {{29, 22, 2, 0}}},
    {"stackedfridge.qtm", {{30, 3.2f, 66, 0}}},
    {"sidebysidefridge.qtm", {{34, 3.2f, 66, 0}}},
    {"dishwasher.qtm", {{24, 2, 0, 30}}},
    {"BaseOvenUnit.qtm", {{29, 20, 0, 34}}},
    {"CountertopStove.qtm", {{29, 22, 2, 0}}},
};

// The corners of a box, and its six faces as corner numbers (bit 0 the +x
// side, bit 1 the upper side, bit 2 the +z side).
constexpr std::array<std::array<int, 4>, 6> kFaces{{
    {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5},
}};

bool AddBox(const Box& box, Layer* layer, const DocState* settings)
{
    auto plan = [settings](float inches) {
        return ConvertWorldToScreen(GetWorldFromInches(inches, settings), settings, false);
    };
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        corners[i].x = plan((i & 1) ? box.width / 2 : -box.width / 2);
        corners[i].y = plan((i & 2) ? -box.above : box.below);  // plan heights grow downward
        corners[i].z = plan((i & 4) ? box.depth / 2 : -box.depth / 2);
    }
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    for (const auto& face : kFaces) {
        Objex* piece = CreateObject(kImportedSolidObj, 1, 1, white, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                                    nullptr, nullptr, layer, nullptr);
        if (!piece)
            return false;
        for (int corner : face)
            AppendPointToObject(CreatePointAt(corners[corner].x, corners[corner].y, corners[corner].z, piece),
                                piece);
        AppendObjectToLayer(piece, layer);
        SelectObj(piece, kSelect, 0);
    }
    return true;
}

bool WriteModel(const Model& model, const fs::path& target)
{
    DocumentModel* document = CreateDocumentModel();
    if (!document || !document->itsCurLayer)
        return false;
    bool made = true;
    for (const Box& box : model.boxes)
        made = made && AddBox(box, document->itsCurLayer, document->itsDocState);
    const bool written = made && ObjectFileWrite(target.c_str());
    DisposeDocumentModel(document);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_appliance_models <share folder> <stamp file>\n");
        return 2;
    }
    const std::optional<fs::path> folder = FolderBelowShare(argv[1], &LocalDomainOEMSym3DPath);
    std::error_code ec;
    if (!folder || (fs::create_directories(*folder, ec), ec)) {
        std::fprintf(stderr, "make_appliance_models: no model folder below %s\n", argv[1]);
        return 1;
    }
    for (const Model& model : kModels) {
        const fs::path target = *folder / model.file;
        if (!WriteModel(model, target)) {
            std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
            return 1;
        }
    }
    std::ofstream stamp(argv[2], std::ios::trunc);
    stamp << "appliance models written\n";
    return stamp ? 0 : 1;
}
