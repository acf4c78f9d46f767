// Turns the plain outlines under symbols2d/ into the symbol files the suite
// reads at start-up: each source "NAME.txt" becomes "NAME.QTM", a document
// file whose first floor holds the outlines, written by the document writer
// itself so that the loader reads exactly what a saved plan holds.
//
// A source is a list of lines; "#" starts a comment. Coordinates are plan
// units (two to the inch at the default drawing scale): x along the wall,
// z away from it. The loader centres a symbol across x and puts its back on
// the wall, so a source may draw it anywhere.
//   line  x z x z ...       an open polyline through the points
//   shape x z x z ...       a closed outline through the points
//   oval  cx cz rx rz       a closed curve through four points
//
// usage: make_symbol_files <share folder> <stamp file> <source>...
// The files go to the built-in 2D symbol folder below the share folder; the
// stamp is written last, once every file is complete.

#include "content/share_folder.h"
#include "engine/fileformats/document_file.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Hermite tangent of a quarter ellipse: its radius times this gives a curve
// within a fraction of a percent of the true ellipse.
constexpr float kQuarterTangent = 1.6568542f;

struct Shape {
    bool closed = false;
    bool oval = false;
    std::vector<float> numbers;
};

std::optional<std::vector<Shape>> ReadSource(const fs::path& path)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return std::nullopt;
    }
    std::vector<Shape> shapes;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (const std::size_t hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        std::string verb;
        if (!(words >> verb))
            continue;
        Shape shape;
        shape.closed = verb != "line";
        shape.oval = verb == "oval";
        for (float value; words >> value;)
            shape.numbers.push_back(value);
        const std::size_t count = shape.numbers.size();
        const bool known = verb == "line" || verb == "shape" || verb == "oval";
        const bool sized = shape.oval ? count == 4 : count >= 4 && count % 2 == 0;
        if (!known || !sized || !words.eof()) {
            std::fprintf(stderr, "%s:%d: expected \"line|shape x z x z ...\" or \"oval cx cz rx rz\"\n",
                         path.c_str(), number);
            return std::nullopt;
        }
        shapes.push_back(std::move(shape));
    }
    if (shapes.empty()) {
        std::fprintf(stderr, "%s: no outline\n", path.c_str());
        return std::nullopt;
    }
    return shapes;
}

void AddPoint(Objex* object, float x, float z, float tx = 0.0f, float tz = 0.0f)
{
    AppendPointToObject(CreatePoint(0, 0, 0, tx, 0.0f, tz, x, 0.0f, z, tx, 0.0f, tz, 0.0f, 0.0f, 0.0f, object),
                        object);
}

bool AddShape(const Shape& shape, Layer* layer)
{
    const RGBColor black{};
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    Objex* object = CreateObject(shape.closed ? kClosedPolygonObj : kLineObj, shape.closed ? 1 : 0, 1, white,
                                 black, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
    if (!object)
        return false;
    AppendObjectToLayer(object, layer);
    const std::vector<float>& n = shape.numbers;
    if (shape.oval) {
        const float cx = n[0], cz = n[1], rx = n[2], rz = n[3];
        const float tx = rx * kQuarterTangent, tz = rz * kQuarterTangent;
        AddPoint(object, cx + rx, cz, 0.0f, tz);
        AddPoint(object, cx, cz + rz, -tx, 0.0f);
        AddPoint(object, cx - rx, cz, 0.0f, -tz);
        AddPoint(object, cx, cz - rz, tx, 0.0f);
    } else {
        for (std::size_t i = 0; i + 1 < n.size(); i += 2)
            AddPoint(object, n[i], n[i + 1]);
    }
    return true;
}

bool WriteSymbolFile(const std::vector<Shape>& shapes, const fs::path& target)
{
    DocumentModel* document = CreateDocumentModel();
    if (!document || !document->itsCurLayer)
        return false;
    bool made = true;
    for (const Shape& shape : shapes)
        made = made && AddShape(shape, document->itsCurLayer);
    const bool written = made && KeyFileWrite(target.c_str(), 0) == 1;
    DisposeDocumentModel(document);  // with the objects of its layers
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_symbol_files <share folder> <stamp file> <source>...\n");
        return 2;
    }
    const std::optional<fs::path> folder = FolderBelowShare(argv[1], &LocalDomainOEMSym2DPath);
    std::error_code ec;
    if (!folder || (fs::create_directories(*folder, ec), ec)) {
        std::fprintf(stderr, "make_symbol_files: no symbol folder below %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const fs::path source(argv[i]);
        const std::optional<std::vector<Shape>> shapes = ReadSource(source);
        if (!shapes)
            return 1;
        const fs::path target = *folder / (source.stem().string() + ".QTM");
        if (!WriteSymbolFile(*shapes, target)) {
            std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
            return 1;
        }
    }
    std::ofstream stamp(argv[2], std::ios::trunc);
    stamp << "symbol files written\n";
    return stamp ? 0 : 1;
}
