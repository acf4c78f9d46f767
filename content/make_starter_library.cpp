// Writes the suite's starter library: a few entries of every kind the content
// library lists, all drawn and written here, so the panels have something to
// show on a fresh installation.
//
// The files land in the share folder in two parts. What the engine reads from
// the machine-wide support folder (numbered materials, standard trims,
// paneling and wainscot) goes where it reads them; what users own and edit
// (plants, paint, objects, symbols, templates, door, window and trim
// definitions) goes below "Shared" in the shared-users layout, from where the
// host copies it into the user's shared folder on its first start.
//
// Data files are written with the engine's own writers (documents, library
// objects, definitions) so the readers take exactly what a saved design holds.
// Pictures are PNG whatever their extension: the library reads images by
// their content.
//
// usage: make_starter_library <share folder> <stamp file>
// The stamp is written last, once every file is complete.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "engine/model/units.h"
#include "shell/library/starter_library.h"

#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Side of a material swatch in pixels. The patterns in MaterialPicture step by a half, a quarter
// and an eighth of it in whole numbers, so a value that 8 divides keeps the courses even.
constexpr int kTextureSize = 64;
constexpr int kPreviewSize = 96;
// Files per material category unless a row of kMaterials gives its own count, and files per trim
// in WriteTrims.
constexpr int kNumberedPerCategory = 3;

// Set by Fail and read once at the end of main. A file that cannot be written does not stop the
// run, so one run names the other failures too, but the stamp is then withheld.
bool sFailed = false;

void Fail(const fs::path& path)
{
    std::fprintf(stderr, "make_starter_library: %s cannot be written\n", path.c_str());
    sFailed = true;
}

// Replaces the file whole, making its folder first. Text is written in binary mode so that line
// ends stay exactly as composed.
void WriteText(const fs::path& path, const std::string& text)
{
    // The error code keeps create_directories from throwing and is not looked at. If the folder is
    // really missing, the open below fails and the stream check reports the path.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        Fail(path);
}

// Writes a picture under whatever extension the caller put on the path, making the folder first.
void WriteImage(const fs::path& path, const QImage& image)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // The format is named outright because QImageWriter would otherwise take it from the file's
    // suffix, and .QTX, .QPV and .QTP are not suffixes it knows.
    QImageWriter writer(QString::fromStdString(path.string()), "png");
    if (!writer.write(image))
        Fail(path);
}

// Each key must bring its own line end, the last one too: WriteMaterials appends a [Size] section
// straight after the result, and that header has to start on a new line.
std::string Description(const std::string& keys) { return "[Description]\n" + keys; }

// ---- pictures ----

using Painter = std::function<void(QPainter&, int size)>;

// Makes a square opaque picture and hands a ready painter to the callback. The callback gets the
// size as well, so most shapes can be given as fractions of it and drawn at more than one size.
QImage Draw(int size, const QColor& background, const Painter& paint)
{
    QImage image(size, size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill has to come before any painting.
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, size);
    return image;
}

// A material swatch: the category's colour in one of a few patterns, varied by
// the texture's number.
QImage MaterialPicture(const QColor& base, int pattern, int number)
{
    // QColor::lighter takes a percentage: number 1 gives 100 and keeps the base colour, 2 gives
    // 112 and 3 gives 124. Numbers start at 1; a 0 would darken the swatch instead.
    const QColor tone = base.lighter(100 + 12 * (number - 1));
    return Draw(kTextureSize, tone, [&](QPainter& p, int size) {
        // Derived from the lightened tone and not from the base, so the lines keep the same
        // contrast on each number of a category.
        const QColor line = tone.darker(150);
        p.setPen(Qt::NoPen);
        p.setBrush(line);
        switch (pattern) {
        case 0:  // courses of bricks or blocks
            for (int row = 0; row < 4; ++row) {
                p.drawRect(0, row * size / 4, size, 2);
                // Odd rows start a quarter of the size further in, which gives the running bond.
                // At 64 pixels the upright joints stand at 0 and 32 on even rows and at 16 and 48
                // on odd rows, each row 16 pixels high.
                const int offset = row % 2 ? size / 4 : 0;
                for (int x = offset; x < size; x += size / 2)
                    p.drawRect(x, row * size / 4, 2, size / 4);
            }
            break;
        case 1:  // boards, siding, roofing
            // The number also thickens the line: with courses 8 pixels apart, number 1 draws lines
            // of 2 pixels and number 3 lines of 4. A number of 7 or more would cover the whole
            // course.
            for (int y = 0; y < size; y += size / 8)
                p.drawRect(0, y, size, 1 + number);
            break;
        case 2:  // tiles and pavers
            for (int i = 0; i < size; i += size / 4) {
                p.drawRect(i, 0, 2, size);
                p.drawRect(0, i, size, 2);
            }
            break;
        default:  // speckled: stone, stucco, gravel, carpet, grass
            // The spots are scattered by arithmetic and not by a random source, so each run draws
            // the same picture. The multipliers are odd and the size is 64, so centres repeat only
            // after 64 spots. The number shifts the whole scatter: spot 0 lies at (11, 7) for
            // number 1 and at (22, 14) for number 2.
            for (int i = 0; i < 90; ++i) {
                const int x = (i * 37 + number * 11) % size;
                const int y = (i * 53 + number * 7) % size;
                p.drawEllipse(QPoint(x, y), 1 + i % 3, 1 + i % 2);
            }
            break;
        }
    });
}

// A moulding profile seen end on; the metric form is drawn a little narrower.
QImage TrimPicture(int kind, int number, bool metric)
{
    // The kind moves the point where the curve ends, the number widens the profile by 4 pixels a
    // step, and the outline is closed so that it can be filled.
    return Draw(kPreviewSize, Qt::white, [&](QPainter& p, int size) {
        // At 96 pixels number 1 comes to about 36.6 pixels wide, or 32.8 in the metric form.
        // Number 3 reaches about 44.6, which from the left edge at 28.8 still ends inside the
        // picture.
        const double width = size * (metric ? 0.30 : 0.34) + number * 4;
        QPainterPath profile;
        profile.moveTo(size * 0.3, size * 0.9);
        profile.lineTo(size * 0.3, size * 0.1);
        profile.lineTo(size * 0.3 + width * 0.5, size * 0.1);
        // The curve ends at 0.6 of the height for kind 0 and at 0.75 for kind 3, and a straight
        // edge runs on down to 0.9. A kind above 6 would end below that base line and fold the
        // outline over.
        profile.cubicTo(size * 0.3 + width, size * 0.2, size * 0.3 + width * 0.4, size * 0.5,
                        size * 0.3 + width, size * (0.6 + 0.05 * kind));
        profile.lineTo(size * 0.3 + width, size * 0.9);
        profile.closeSubpath();
        p.setPen(QPen(QColor(90, 70, 50), 2));
        p.setBrush(QColor(205, 180, 140));
        p.drawPath(profile);
    });
}

// A plant on black: the grid and the renderer take black as its background.
QImage PlantPicture(int size, const QColor& leaves, int shape)
{
    // Shape 0 is a tree, 1 a low mound, and other values draw stems with heads. The colour called
    // leaves fills the crown or mound, but for the stems it is the colour of the flower heads.
    return Draw(size, Qt::black, [&](QPainter& p, int s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 75, 40));
        if (shape == 0)  // a tree: trunk and crown
            p.drawRect(QRectF(s * 0.45, s * 0.55, s * 0.1, s * 0.4));
        // The trunk is already drawn by now, so the crown, which reaches down to 0.65, covers the
        // trunk's top, which starts at 0.55, and no gap shows between them.
        p.setBrush(leaves);
        if (shape == 0) {
            p.drawEllipse(QRectF(s * 0.15, s * 0.05, s * 0.7, s * 0.6));
        } else if (shape == 1) {  // a shrub or hedge: a low mound
            p.drawEllipse(QRectF(s * 0.1, s * 0.35, s * 0.8, s * 0.6));
        } else {  // flowers and grasses: stems with heads
            // Five stems stand at 0.2 to 0.8 of the width. Each head reaches down to 0.47 and its
            // stem starts at 0.45, so the two overlap.
            for (int i = 0; i < 5; ++i) {
                const double x = s * (0.2 + 0.15 * i);
                // The brush goes back to green on each pass because the head drawn last left it on
                // the flower colour.
                p.setBrush(QColor(60, 140, 50));
                p.drawRect(QRectF(x - 1, s * 0.45, 2, s * 0.5));
                p.setBrush(leaves);
                p.drawEllipse(QPointF(x, s * 0.4), s * 0.07, s * 0.07);
            }
        }
    });
}

// Kind 0 draws a top on two legs; other kinds draw an upright case with three shelf lines at 0.3,
// 0.5 and 0.7 of the height.
QImage ObjectPicture(const QColor& colour, int kind)
{
    return Draw(kPreviewSize, Qt::white, [&](QPainter& p, int s) {
        p.setPen(QPen(colour.darker(160), 2));
        p.setBrush(colour);
        if (kind == 0) {
            p.drawRect(QRectF(s * 0.1, s * 0.3, s * 0.8, s * 0.15));
            p.drawRect(QRectF(s * 0.15, s * 0.45, s * 0.08, s * 0.4));
            p.drawRect(QRectF(s * 0.77, s * 0.45, s * 0.08, s * 0.4));
        } else {
            p.drawRect(QRectF(s * 0.2, s * 0.1, s * 0.6, s * 0.8));
            for (int i = 1; i < 4; ++i)
                p.drawLine(QPointF(s * 0.2, s * (0.1 + 0.2 * i)), QPointF(s * 0.8, s * (0.1 + 0.2 * i)));
        }
    });
}

// The rectangles are given as fractions of the picture's side, from 0 to 1, and are scaled here.
// Parts beyond 1 are cut off by the picture's edge, so callers choose the scale and the margin.
QImage OutlinePicture(const std::vector<QRectF>& rects)
{
    return Draw(kPreviewSize, Qt::white, [&](QPainter& p, int s) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        for (const QRectF& r : rects)
            p.drawRect(QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s));
    });
}

// ---- design files ----

// A scratch document, current while it lives, so the writers write its objects.
class ScratchDocument {
public:
    // Failure ends the program at once instead of going through Fail, so the members below can use
    // the document without a check, and no stamp is written.
    ScratchDocument() : document_(CreateDocumentModel())
    {
        if (!document_) {
            std::fprintf(stderr, "make_starter_library: out of memory\n");
            std::exit(1);
        }
    }
    // The document is disposed of here, and pointers got through layer() must not be used
    // afterwards. The writers therefore have to run while the object is still in scope.
    ~ScratchDocument() { DisposeDocumentModel(document_); }
    // A copy would hold the same pointer and dispose of the document a second time.
    ScratchDocument(const ScratchDocument&) = delete;
    ScratchDocument& operator=(const ScratchDocument&) = delete;

    Layer* layer() const { return document_->itsCurLayer; }
    // Converts with this document's own settings, so coordinates belong to the document they were
    // made with and should not be carried to another.
    float inches(float value) const { return GetWorldFromInches(value, document_->itsDocState); }

private:
    DocumentModel* document_;
};

// Creates an object, gives it its points and then attaches it: below the parent when there is one,
// otherwise at the top level of the layer. Points are in the document's units, already converted
// by the caller. The result is null when the object could not be created, and nothing is attached
// then.
Objex* AddObject(Layer* layer, int16_t type, bool closed, const std::vector<Vector3>& points, Objex* parent = nullptr)
{
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    Objex* object = CreateObject(type, closed ? 1 : 0, 1, white, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                                 nullptr, nullptr, layer, nullptr);
    if (!object)
        return nullptr;
    // The points go in, in the given order, before the object is attached, so the layer or group
    // receives it with its outline complete.
    for (const Vector3& p : points)
        AppendPointToObject(CreatePointAt(p.x, p.y, p.z, object), object);
    if (parent)
        AppendChildToObject(object, parent);
    else
        AppendObjectToLayer(object, layer);
    return object;
}

// The six faces of a box on the floor (heights negative upward), as the
// pieces a library object holds.
void AddBox(const ScratchDocument& doc, float x0, float z0, float x1, float z1, float bottom, float top)
{
    // The order of the names follows the axes and not the parameters: a and b are the two x sides,
    // c and d the two z sides.
    const float a = doc.inches(x0), b = doc.inches(x1), c = doc.inches(z0), d = doc.inches(z1);
    // The caller gives heights upward from the floor as positive inches and the sign is turned
    // here. A table top from 28 to 30 becomes lo = -28 and hi = -30 inches in document units, so
    // hi is the smaller number.
    const float lo = -doc.inches(bottom), hi = -doc.inches(top);
    // The order is bottom, top, the z0 and z1 sides, then the x0 and x1 sides. Seen from outside
    // the box the corners of all six run round in the same sense, provided x0 < x1, z0 < z1 and
    // bottom < top. A changed face or swapped arguments would break that.
    const std::vector<std::vector<Vector3>> faces = {
        {{a, lo, c}, {b, lo, c}, {b, lo, d}, {a, lo, d}}, {{a, hi, c}, {a, hi, d}, {b, hi, d}, {b, hi, c}},
        {{a, lo, c}, {a, hi, c}, {b, hi, c}, {b, lo, c}}, {{a, lo, d}, {b, lo, d}, {b, hi, d}, {a, hi, d}},
        {{a, lo, c}, {a, lo, d}, {a, hi, d}, {a, hi, c}}, {{b, lo, c}, {b, hi, c}, {b, hi, d}, {b, lo, d}},
    };
    // The pieces are put on the layer one by one and selected as they are made. Calls for several
    // boxes add to the same layer, so a library object is built up by repeated calls.
    for (const std::vector<Vector3>& face : faces)
        if (Objex* piece = AddObject(doc.layer(), kClosedPolygonObj, true, face))
            SelectObj(piece, kSelect, 0);
}

// A flat outline at height 0: the second pair of arguments runs along z. For a room or symbol z is
// the depth on the plan, while the door and window outlines use it for the height of the opening,
// 0 to 80 inches for the door.
std::vector<Vector3> Rectangle(const ScratchDocument& doc, float x0, float z0, float x1, float z1)
{
    return {{doc.inches(x0), 0, doc.inches(z0)},
            {doc.inches(x1), 0, doc.inches(z0)},
            {doc.inches(x1), 0, doc.inches(z1)},
            {doc.inches(x0), 0, doc.inches(z1)}};
}

// Takes no document, as KeyFileWrite is told only the path: the caller's ScratchDocument must
// still be alive, with its objects added. KeyFileWrite returns 1 on success, and other results are
// reported as failures.
void WriteDocument(const fs::path& path)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (KeyFileWrite(path.c_str(), 0) != 1)
        Fail(path);
}

// A definition file: header, settings, the definition's pieces, the end of
// the definition, then the design they were drawn in (the same outlines, as
// the door and window tool saves them).
void WriteDefinition(const fs::path& path, const std::function<void(const ScratchDocument&, Layer*)>& outlines)
{
    // Lives to the end of the function because the outlines are read from its layer twice below.
    ScratchDocument doc;
    outlines(doc, doc.layer());
    // The definition is collected in the engine's stream first, and WriteStreamToFile puts it on
    // disk at the end, so this has to come before the first write.
    BeginStreamWrite();
    {
        // The inner block limits how long the write version is replaced. Header, settings and both
        // copies of the outlines must be written inside it so that they all follow the same
        // version.
        ScopedGlobal<int32_t> version(sWriteVersion, kDocumentWriteVersion);
        DoWriteHeader();
        DoWriteDocState();
        // Walks the top-level objects in the order the callback added them. The same objects go
        // out again with DoWriteObjects after the tag.
        for (Objex* o = doc.layer()->firstObject; o; o = o->next)
            WriteAnObject(o);
        // Separates the definition's pieces from the design that follows. Without it a reader
        // could not tell the first copy of the outlines from the second.
        WriteShort(kDefinitionEndTag);
        DoWriteObjects();
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!WriteStreamToFile(path))
        Fail(path);
}

// A component outline of the door and window tool: a drawn 2D shape with its
// component kind (0 window casing, 1 grill, 2 door casing, 3 panel).
Objex* AddComponent(Layer* layer, int kind, bool closed, const std::vector<Vector3>& points)
{
    // Points are in document units, as for AddObject. A null result is passed on to the caller
    // with no field touched.
    Objex* outline = AddObject(layer, kDetailShapeObj, closed, points);
    if (outline) {
        // The component kind travels in a float parameter of the shape, so it is set after
        // creation and before the definition is written.
        outline->param4 = static_cast<float>(kind);
        outline->param5 = 1.0f;
        outline->penWidth = 2.0f;
    }
    return outline;
}

// ---- the library's parts ----

struct Paths {
    fs::path machine;  // the machine-wide support folder in the share folder
    fs::path shared;   // the shared-users folder in the share folder
    // A library folder of the engine, moved from below its root to below ours.
    fs::path Below(const OptionalPath& folder, const OptionalPath& root, const fs::path& ours) const
    {
        // The folder must start with the root's full text; a missing path on either side counts as
        // a failure too. Going on would put files at an arbitrary place, so the program ends
        // without a stamp.
        if (!folder || !root || folder->compare(0, root->size(), *root) != 0) {
            std::fprintf(stderr, "make_starter_library: a library folder lies outside its root\n");
            std::exit(1);
        }
        // What is left after the root begins with a slash when the root has none at its end.
        // Joining an absolute path with operator/ would drop ours and give a path at the top of
        // the file system, so relative_path takes the slash off first. For example, root /r and
        // folder /r/A/B give ours/A/B.
        return ours / fs::path(folder->substr(root->size())).relative_path();
    }
    // Machine and Shared differ in the root they strip as well as in the target, so each engine
    // folder must go through the one whose root it lies below. The wrong one ends the program in
    // Below.
    fs::path Machine(const OptionalPath& folder) const { return Below(folder, LocalDomainApplicationSupportPath(), machine); }
    fs::path Shared(const OptionalPath& folder) const { return Below(folder, LocalDomainUserSharedPath(), shared); }
};

// The name is what the info file shows, while folder and prefix make the path. They can differ:
// the category shown as Mulch is stored as Fills/FILL1.
struct Numbered {
    const char* name;
    const char* folder;
    const char* prefix;
    QColor colour;
    int pattern;
    int count = kNumberedPerCategory;  // no more than the category's range holds
};

// The numbered material categories, named as the materials page names them.
const Numbered kMaterials[] = {
    {"Brick", "Brick", "BRICK", QColor(160, 60, 45), 0},     {"Siding", "Siding", "SIDING", QColor(200, 200, 190), 1},
    {"Stone", "Stone", "STONE", QColor(140, 135, 125), 3},   {"Stucco", "Stucco", "STUCCO", QColor(225, 210, 180), 3},
    {"Block", "Block", "BLOCK", QColor(170, 170, 165), 0},   {"Carpet", "Carpet", "CARPET", QColor(120, 90, 140), 3},
    {"Tile", "Tile", "TILE", QColor(215, 215, 220), 2},      {"Fabric", "Fabrics", "FABRIC", QColor(70, 100, 150), 2},
    {"Wall Covering", "WallCvrs", "COVER", QColor(220, 200, 160), 1},
    {"Wood", "Wood", "WOOD", QColor(150, 100, 55), 1},       {"Wood Deck", "Deck", "DECK", QColor(135, 95, 60), 1},
    {"Mulch", "Fills", "FILL", QColor(95, 60, 35), 3},       {"Gravel", "Gravel", "GRAVEL", QColor(150, 145, 140), 3},
    {"Paver Brick", "Pavers", "PAVER", QColor(175, 95, 70), 2},
    {"Concrete", "Concrete", "CONCRE", QColor(185, 185, 180), 3},
    {"Roofing", "Roofing", "ROOF", QColor(80, 75, 75), 1},   {"Grass", "Ground", "GROUND", QColor(70, 140, 60), 3},
    {"Sky", "Sky", "SKY", QColor(130, 170, 225), 3, 2},
};

// Each material is a pair of files with the same stem: the swatch as .QTX and its info as .QTI.
void WriteMaterials(const Paths& paths)
{
    const fs::path textures = paths.Machine(LocalDomainTexturePath());
    for (const Numbered& category : kMaterials)
        for (int n = 1; n <= category.count; ++n) {
            // Category Brick with n = 1 gives the stem Brick/BRICK1 and the shown name "Brick 1".
            // Extensions are appended to the stem as text below.
            const fs::path base = textures / category.folder / (std::string(category.prefix) + std::to_string(n));
            WriteImage(base.string() + ".QTX", MaterialPicture(category.colour, category.pattern, n));
            WriteText(base.string() + ".QTI", Description("Name=" + std::string(category.name) + " " +
                                                          std::to_string(n) + "\n") +
                                                  "[Size]\nWidth=48\nHeight=48\n");
        }
}

// Writes each trim in two forms under one number, for instance BASETRIM1 and BASETRIM1M, each with
// a preview and an info file.
void WriteTrims(const Paths& paths)
{
    struct Trim {
        const char* folder;
        const char* prefix;
        const char* name;
    };
    // The position in this table is also the kind given to TrimPicture, so moving a row changes
    // the drawn profiles.
    const Trim trims[] = {{"BaseTrim", "BASETRIM", "Base Trim"},
                          {"CrownTrim", "CROWNTRIM", "Crown Trim"},
                          {"LibPanel", "LIBPANEL", "Paneling"},
                          {"Wc", "WC", "Wainscot"}};
    const fs::path textures = paths.Machine(LocalDomainTexturePath());
    int kind = 0;
    for (const Trim& trim : trims) {
        for (int n = 1; n <= kNumberedPerCategory; ++n)
            for (const bool metric : {false, true}) {
                const std::string name = std::string(trim.prefix) + std::to_string(n) + (metric ? "M" : "");
                const fs::path base = textures / trim.folder / name;
                WriteImage(base.string() + ".QPV", TrimPicture(kind, n, metric));
                // The two forms carry their own round sizes and are not converted from each other:
                // n = 1 is "3 in." and "90 mm", n = 3 is "5 in." and "130 mm".
                const std::string size = metric ? std::to_string(70 + 20 * n) + " mm" : std::to_string(2 + n) + " in.";
                WriteText(base.string() + ".QTI", Description("Name=" + std::string(trim.name) + " " + size + "\n"));
            }
        // Advances once per trim and not per file, so all numbers of one trim share the same end
        // of the curve.
        ++kind;
    }
}

// The first two fields, the height and the rate go into the info file through PlantInfoText; the
// colour and the shape serve the pictures.
struct Plant {
    const char* common;
    const char* botanical;
    QColor leaves;
    int shape;
    int height;  // inches when grown
    int rate;    // percent a year
};

// Holds exactly two plants. The loop in WritePlants also counts to 2, so a third plant needs a
// change in both places.
struct PlantCategory {
    const char* folder;
    const char* prefix;
    Plant plants[2];
};

// The shape follows the look of the plant and not its folder: the cacti are drawn as mounds, and
// the apple under Edibles as a tree. A rate of 0 is given for the bulbs, annuals, wild flowers and
// the tomato.
const PlantCategory kPlants[] = {
    {"Trees", "TREE", {{"Red Maple", "Acer rubrum", QColor(60, 150, 60), 0, 600, 15},
                       {"Paper Birch", "Betula papyrifera", QColor(120, 180, 70), 0, 540, 18}}},
    {"Shrubs", "SHRUB", {{"Boxwood", "Buxus sempervirens", QColor(40, 110, 40), 1, 48, 10},
                         {"Lilac", "Syringa vulgaris", QColor(150, 110, 190), 1, 96, 12}}},
    {"Hedges", "HEDGE", {{"Privet", "Ligustrum vulgare", QColor(50, 120, 50), 1, 72, 20},
                         {"Yew", "Taxus baccata", QColor(30, 90, 40), 1, 96, 8}}},
    {"Cacti", "CACTI", {{"Barrel Cactus", "Ferocactus wislizeni", QColor(90, 150, 80), 1, 24, 5},
                        {"Prickly Pear", "Opuntia ficus-indica", QColor(100, 160, 90), 1, 60, 10}}},
    {"Bulbs", "BULB", {{"Tulip", "Tulipa gesneriana", QColor(220, 40, 60), 2, 18, 0},
                       {"Daffodil", "Narcissus pseudonarcissus", QColor(240, 220, 60), 2, 16, 0}}},
    {"Annuals", "ANNUAL", {{"Marigold", "Tagetes erecta", QColor(245, 160, 30), 2, 14, 0},
                           {"Petunia", "Petunia x atkinsiana", QColor(200, 60, 160), 2, 12, 0}}},
    {"Perennials", "PEREN", {{"Lavender", "Lavandula angustifolia", QColor(150, 120, 210), 2, 24, 10},
                             {"Peony", "Paeonia lactiflora", QColor(240, 140, 170), 2, 30, 10}}},
    {"WildFlowers", "WILDF", {{"Cornflower", "Centaurea cyanus", QColor(70, 100, 220), 2, 24, 0},
                              {"Corn Poppy", "Papaver rhoeas", QColor(220, 30, 30), 2, 24, 0}}},
    {"GroundCover", "GRDCVR", {{"Creeping Thyme", "Thymus serpyllum", QColor(170, 120, 180), 1, 4, 20},
                               {"Periwinkle", "Vinca minor", QColor(90, 90, 200), 1, 6, 20}}},
    {"Grasses", "ORNAM", {{"Blue Fescue", "Festuca glauca", QColor(120, 160, 170), 2, 12, 10},
                          {"Fountain Grass", "Pennisetum alopecuroides", QColor(190, 180, 120), 2, 36, 15}}},
    {"Tropicals", "TROP", {{"Banana", "Musa acuminata", QColor(90, 170, 60), 0, 180, 30},
                           {"Bird of Paradise", "Strelitzia reginae", QColor(240, 120, 30), 2, 60, 15}}},
    {"Edibles", "EDIBLES", {{"Tomato", "Solanum lycopersicum", QColor(210, 40, 30), 1, 48, 0},
                            {"Apple", "Malus domestica", QColor(70, 150, 50), 0, 240, 12}}},
};

// Names, height and rate come from the plant; the other keys have the same value for each plant.
std::string PlantInfoText(const Plant& plant)
{
    std::string text = "CommonName=" + std::string(plant.common) + "\nBotanicalName=" + plant.botanical +
                       "\nType=1\nPropagation=2\nWater=2\nSunLight=3\nMaximumGrowthHeight=" +
                       std::to_string(plant.height) + "\nSoilType=3\n";
    // All ten zone keys are written, with 1 for zones 4 to 8 and 0 for 1 to 3 and 9 to 10.
    for (int zone = 1; zone <= 10; ++zone)
        text += "Zone" + std::to_string(zone) + "=" + (zone >= 4 && zone <= 8 ? "1" : "0") + "\n";
    return Description(text + "AnnualGrowthRate=" + std::to_string(plant.rate) + "\n");
}

// Each plant gets three files with one stem, such as Trees/TREE1: the texture, the preview and the
// info text.
void WritePlants(const Paths& paths)
{
    const fs::path folder = paths.Shared(LocalDomainPlantPath());
    for (const PlantCategory& category : kPlants)
        for (int n = 1; n <= 2; ++n) {
            // Files are numbered from 1 and the array from 0, so TREE1 is plants[0].
            const Plant& plant = category.plants[n - 1];
            const fs::path base = folder / category.folder / (std::string(category.prefix) + std::to_string(n));
            // Texture and preview are each drawn at their own size, 128 and 96 pixels, and not
            // scaled from one another.
            WriteImage(base.string() + ".QTX", PlantPicture(kTextureSize * 2, plant.leaves, plant.shape));
            WriteImage(base.string() + ".QPV", PlantPicture(kPreviewSize, plant.leaves, plant.shape));
            WriteText(base.string() + ".QTI", PlantInfoText(plant));
        }
}

// Unlike the materials, all paints share one file. Its folder and the file itself both carry the
// category's name.
void WritePaint(const Paths& paths)
{
    struct Paint {
        const char* name;
        int red, green, blue;
    };
    const Paint paints[] = {
        {"Linen White", 240, 234, 218}, {"Harbor Gray", 150, 158, 163}, {"Sage", 178, 186, 150},
        {"Barn Red", 124, 40, 34},      {"Butter", 246, 225, 150},      {"Slate Blue", 92, 112, 140},
        {"Terracotta", 196, 110, 75},   {"Forest", 50, 85, 55},         {"Charcoal", 60, 62, 64},
        {"Sky", 170, 200, 230},         {"Wheat", 220, 195, 150},       {"Plum", 110, 60, 90},
    };
    const std::string name = "Starter Colors";
    std::string text = "[CategoryInfo]\nCatID=1\n[PaintInfo]\n";
    int n = 0;
    for (const Paint& paint : paints) {
        // Counts up before use, so keys start at 1: Linen White becomes Red-1=240, Green-1=234,
        // Blue-1=218 and Name-1. The numbers follow the table's order without gaps.
        const std::string k = std::to_string(++n);
        text += "Red-" + k + "=" + std::to_string(paint.red) + "\nGreen-" + k + "=" + std::to_string(paint.green) +
                "\nBlue-" + k + "=" + std::to_string(paint.blue) + "\nName-" + k + "=" + paint.name + "\n";
    }
    WriteText(paths.Shared(LocalDomainPaintPath()) / name / (name + ".INI"), text);
}

// Info file keys of the composed kinds.
std::string Composed(const char* nameKey, const char* descriptionKey, const std::string& name,
                     const std::string& description)
{
    // The key names are passed in because they differ by kind: ObjectName, AttachmentName or
    // TrimName. An empty description still writes its key with nothing after the equals sign, as
    // for the Desk symbol.
    return Description(std::string(nameKey) + "=" + name + "\n" + descriptionKey + "=" + description + "\n");
}

// Builds each object from boxes and writes the object file, its info text and a preview under one
// stem.
void WriteObjects(const Paths& paths)
{
    struct Box {
        float x0, z0, x1, z1, bottom, top;
    };
    struct Thing {
        const char* folder;
        const char* name;
        const char* description;
        QColor colour;
        int picture;
        // Positions on the floor and heights above it, both positive; AddBox converts them and
        // turns the heights.
        std::vector<Box> boxes;  // inches
    };
    // The boxes meet without overlapping where it matters to the shape: the table's legs run from
    // 0 to 28, where the top begins, and the bookcase's middle shelf runs from 1 to 35, between
    // side boards one inch thick.
    const Thing things[] = {
        {"Furniture", "Table", "Oak", QColor(170, 120, 70), 0,
         {{0, 0, 60, 36, 28, 30}, {2, 2, 4, 4, 0, 28}, {56, 2, 58, 4, 0, 28}, {2, 32, 4, 34, 0, 28}, {56, 32, 58, 34, 0, 28}}},
        {"Furniture", "Bookcase", "Painted", QColor(230, 230, 225), 1,
         {{0, 0, 36, 12, 0, 1}, {0, 0, 1, 12, 0, 72}, {35, 0, 36, 12, 0, 72}, {0, 0, 36, 12, 71, 72}, {1, 0, 35, 12, 36, 37}}},
        {"Outdoor", "Planter Box", "Cedar", QColor(150, 100, 60), 0, {{0, 0, 48, 18, 0, 18}}},
    };
    const fs::path folder = paths.Shared(LocalDomain3DObjectPath());
    for (const Thing& thing : things) {
        // A new document for each object, so that the file does not pick up the pieces of the one
        // before.
        ScratchDocument doc;
        for (const Box& box : thing.boxes)
            AddBox(doc, box.x0, box.z0, box.x1, box.z1, box.bottom, box.top);
        const fs::path base = folder / thing.folder / thing.name;
        std::error_code ec;
        fs::create_directories(base.parent_path(), ec);
        // Called with the path alone, so it relies on doc being the current document and on AddBox
        // having selected the pieces.
        if (!ObjectFileWrite((base.string() + ".QOB").c_str()))
            Fail(base.string() + ".QOB");
        WriteText(base.string() + ".QOD", Composed("ObjectName", "ObjectDescription", thing.name, thing.description));
        WriteImage(base.string() + ".QPV", ObjectPicture(thing.colour, thing.picture));
    }
}

// Each symbol is saved as a whole document holding one group, with its info text and preview
// beside it.
void WriteSymbols(const Paths& paths)
{
    struct Symbol {
        const char* name;
        const char* description;
        std::vector<QRectF> rects;  // inches
    };
    const Symbol symbols[] = {
        {"Queen Bed", "60 x 80", {{0, 0, 60, 80}, {4, 4, 24, 14}, {32, 4, 24, 14}}},
        {"Desk", "", {{0, 0, 48, 24}, {16, 24, 16, 16}}},
    };
    const fs::path folder = paths.Shared(LocalDomain2DObjectPath()) / "Furniture";
    for (const Symbol& symbol : symbols) {
        ScratchDocument doc;
        // The group has a single point at the origin and the rectangles become its children, so
        // the symbol is one object at the top level and not a set of loose outlines.
        Objex* group = AddObject(doc.layer(), kGroupObj, false, {{0, 0, 0}});
        for (const QRectF& r : symbol.rects)
            AddObject(doc.layer(), kClosedPolygonObj, true,
                      Rectangle(doc, r.x(), r.y(), r.x() + r.width(), r.y() + r.height()), group);
        const fs::path base = folder / symbol.name;
        WriteDocument(base.string() + ".QSY");
        WriteText(base.string() + ".QTI", Composed("ObjectName", "ObjectDescription", symbol.name, symbol.description));
        std::vector<QRectF> unit;
        // The preview shows 100 inches across with a margin of 0.1 at the left and top, the same
        // for each symbol. The 60 x 80 bed spans 0.1 to 0.7 by 0.1 to 0.9; a symbol more than 90
        // inches wide or deep would run off the picture.
        for (const QRectF& r : symbol.rects)
            unit.push_back(QRectF(0.1 + r.x() / 100.0, 0.1 + r.y() / 100.0, r.width() / 100.0, r.height() / 100.0));
        WriteImage(base.string() + ".QPV", OutlinePicture(unit));
    }
}

void WriteTemplates(const Paths& paths)
{
    struct Room {
        const char* name;
        const char* description;
        float width, depth;  // inches
    };
    const Room rooms[] = {{"Small Room", "12 x 10 ft", 144, 120}, {"Garage", "Two cars", 264, 264}};
    const fs::path folder = paths.Shared(LocalDomainTemplatePath()) / "Rooms";
    for (const Room& room : rooms) {
        ScratchDocument doc;
        const std::vector<Vector3> corners = Rectangle(doc, 0, 0, room.width, room.depth);
        // One wall per corner, each running to the next. The remainder brings the last wall from
        // corner 3 back to corner 0, which closes the room.
        for (size_t i = 0; i < corners.size(); ++i) {
            Objex* wall = AddObject(doc.layer(), kWallObj, false, {corners[i], corners[(i + 1) % corners.size()]});
            // The wall's width is set in document units, six inches converted, unlike the plain
            // pen width given to the door and window outlines.
            if (wall)
                wall->penWidth = doc.inches(6);
        }
        const fs::path base = folder / room.name;
        WriteDocument(base.string() + ".QTG");
        WriteText(base.string() + ".QTD", Composed("ObjectName", "ObjectDescription", room.name, room.description));
        // 264 inches is the longest side in the table and fills 0.8 of the picture, so both rooms
        // appear at one scale: the small room covers about 0.44 by 0.36. A larger room needs a
        // larger divisor here.
        WriteImage(base.string() + ".QTP",
                   OutlinePicture({QRectF(0.1, 0.1, 0.8 * room.width / 264, 0.8 * room.depth / 264)}));
    }
}

// One door, one window and one trim, each with its definition, info text and preview. The previews
// are given separately as fractions, so a change to an outline must be repeated in its picture by
// hand.
void WriteDefinitions(const Paths& paths)
{
    const fs::path doors = paths.Shared(LocalDomainCustomDoorPath()) / "Starter";
    WriteDefinition(doors / "Four Panel Door.QTG", [](const ScratchDocument& doc, Layer* layer) {
        // The casing is 36 by 80 inches and centred on x = 0, which matches the size in the info
        // text.
        AddComponent(layer, 2, true, Rectangle(doc, -18, 0, 18, 80));
        // The two loops place four panels of 12 by 30 inches, at 6 to 36 and 44 to 74 along the
        // height, and at -14 to -2 and 2 to 14 across. All lie inside the casing and mirror each
        // other about its middle.
        for (const float top : {6.0f, 44.0f})
            for (const float left : {-14.0f, 2.0f})
                AddComponent(layer, 3, true, Rectangle(doc, left, top, left + 12, top + 30));
    });
    WriteText(doors / "Four Panel Door.QTI", Composed("AttachmentName", "AttachmentDescription", "Four Panel Door", "36 x 80"));
    WriteImage(doors / "Four Panel Door.QPV",
               OutlinePicture({{0.3, 0.1, 0.4, 0.8}, {0.34, 0.15, 0.14, 0.3}, {0.52, 0.15, 0.14, 0.3},
                               {0.34, 0.5, 0.14, 0.35}, {0.52, 0.5, 0.14, 0.35}}));

    const fs::path windows = paths.Shared(LocalDomainCustomWindowPath()) / "Starter";
    WriteDefinition(windows / "Four Lite Window.QTG", [](const ScratchDocument& doc, Layer* layer) {
        AddComponent(layer, 0, true, Rectangle(doc, -18, 0, 18, 48));
        // Two open lines form the grill: one along the middle over the full 48 inches, one across
        // at 24 from side to side. They divide the casing into four equal lites.
        AddComponent(layer, 1, false, {{0, 0, 0}, {0, 0, doc.inches(48)}});
        AddComponent(layer, 1, false, {{doc.inches(-18), 0, doc.inches(24)}, {doc.inches(18), 0, doc.inches(24)}});
    });
    WriteText(windows / "Four Lite Window.QTI",
              Composed("AttachmentName", "AttachmentDescription", "Four Lite Window", "36 x 48"));
    WriteImage(windows / "Four Lite Window.QPV",
               OutlinePicture({{0.2, 0.2, 0.3, 0.3}, {0.5, 0.2, 0.3, 0.3}, {0.2, 0.5, 0.3, 0.3}, {0.5, 0.5, 0.3, 0.3}}));

    const fs::path trims = paths.Shared(LocalDomainCustomTrimPath()) / "Starter";
    WriteDefinition(trims / "Cove.QTG", [](const ScratchDocument& doc, Layer* layer) {
        // The trim is a plain open polygon without a component kind, so it goes through AddObject
        // and not AddComponent. The profile runs from the origin to 3 inches on both axes, as the
        // description says.
        AddObject(layer, kOpenPolygonObj, false,
                  {{0, 0, 0}, {doc.inches(0.5f), 0, doc.inches(1)}, {doc.inches(1.5f), 0, doc.inches(2.5f)},
                   {doc.inches(3), 0, doc.inches(3)}});
    });
    WriteText(trims / "Cove.QTI", Composed("TrimName", "TrimDescription", "Cove", "3 in."));
    WriteImage(trims / "Cove.QPV", TrimPicture(1, 1, false));
}

}  // namespace

// Returns 2 for wrong arguments and 1 when a file or the stamp fails, so the caller can tell
// misuse from a failed run.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_starter_library <share folder> <stamp file>\n");
        return 2;
    }
    // The engine names every library folder below its roots; a root of our own
    // gives those names, which are then placed below the share folder.
    const fs::path root = fs::temp_directory_path() / "domisto-starter-root-unused";
    ::setenv(kSupportRootVariable, root.c_str(), 1);
    const fs::path share(argv[1]);
    // Both targets lie in the share folder: the machine part at its top, the shared part in a
    // folder within it.
    const Paths paths{share, share / kStarterSharedFolder};

    // The engine's folder names are first asked for inside these calls, after the root has been
    // set above. The writers do not depend on each other and make their own folders, so their
    // order is free. Files are overwritten, but nothing removes a file whose table row has gone.
    WriteMaterials(paths);
    WriteTrims(paths);
    WritePlants(paths);
    WritePaint(paths);
    WriteObjects(paths);
    WriteSymbols(paths);
    WriteTemplates(paths);
    WriteDefinitions(paths);
    // Leaves before the stamp is opened, so a stamp from an earlier run stays as it was and a
    // missing one stays missing.
    if (sFailed)
        return 1;
    std::ofstream stamp(argv[2], std::ios::trunc);
    stamp << "starter library written\n";
    return stamp ? 0 : 1;
}
