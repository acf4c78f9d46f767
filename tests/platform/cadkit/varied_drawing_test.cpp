// One drawing of every kind the database holds, written in every version:
// ezdxf loads each DXF with a clean audit, LibreCAD draws it, and the kit
// reads each DWG back as the same drawing, less what the version cannot hold.

#include "platform/cadkit/dwg.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/fixtures.h"
#include "tests/platform/cadkit/outside_programs.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

using namespace cadkit;
using namespace cadkit_test;

namespace {

// Prints the facts the test checks, one "key=value" a line.
const char* kEzdxfFacts = R"(
import sys, collections, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print(f"errors={len(auditor.errors)}")
for e in auditor.errors:
    print(f"error={e.message}")
for l in doc.layers:
    if l.dxf.name in ("0", "Defpoints"):
        continue
    rgb = l.rgb if doc.dxfversion >= "AC1018" else None
    print(f"layer.{l.dxf.name}={l.is_off()} {l.is_frozen()} {l.is_locked()} {rgb}")
kinds = collections.Counter(e.dxftype() for e in doc.modelspace())
print("kinds=" + " ".join(f"{k}:{'n' if k == 'LINE' and v > 1 else v}" for k, v in sorted(kinds.items())))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "INSERT":
        print(f"insert={e.dxf.name} {float(round(e.dxf.rotation, 6))} {float(e.dxf.xscale)} {float(e.dxf.yscale)}")
    elif t == "TEXT":
        print(f"text={decode_dxf_unicode(e.dxf.text)}")
    elif t == "MTEXT":
        print(f"mtext={e.plain_text()!r}")
    elif t == "DIMENSION":
        print(f"dimension={e.dxf.geometry}")
    elif t == "ELLIPSE" and e.rgb:
        print(f"rgb={e.rgb}")
)";

// A failing script is a non-fatal failure that shows its output; the facts printed before it
// stopped are still returned, and missing ones show up later as empty strings.
Facts EzdxfFacts(const std::filesystem::path& file)
{
    RunResult result = RunEzdxf(kEzdxfFacts, Quote(file.string()));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return FactsOf(result.output);
}

// A multimap keeps equal keys in the order they were added, so the values come out in the order
// the script printed them: two "text" lines A and B give "A | B". A key that never came gives an
// empty string.
std::string All(const std::multimap<std::string, std::string>& facts, const std::string& key)
{
    std::string joined;
    for (auto [it, end] = facts.equal_range(key); it != end; ++it)
        joined += (joined.empty() ? "" : " | ") + it->second;
    return joined;
}

struct DxfCase {
    Version version;
    bool binary;
};

// Names must be unique within a suite, and a version can occur both as text and as binary, so the
// encoding is part of the name.
std::string CaseName(const ::testing::TestParamInfo<DxfCase>& info)
{
    return std::string(VersionName(info.param.version)) + (info.param.binary ? "_binary" : "_text");
}

}  // namespace

class CadkitVariedDxf : public ::testing::TestWithParam<DxfCase> {};

TEST_P(CadkitVariedDxf, EzdxfLoadsEveryKindWithACleanAudit)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (apt install python3-ezdxf)";
    const DxfCase c = GetParam();
    const bool r12 = c.version == Version::R12;
    TempFolder folder;
    const auto file = folder.path() / "varied.dxf";
    WriteReport report = writeFile(*VariedDrawing(), file, SaveType::DXF, c.version, 16, c.binary);
    // The streamed message is evaluated only when the check fails, so `front()` is not called on
    // an empty list.
    EXPECT_TRUE(report.leftOut.empty()) << report.leftOut.front();
    // The layer is looked up below under its new name, "_ Achsen".
    EXPECT_EQ(report.renamed, (std::vector<std::string>{"layer \"Ω Achsen\" as \"_ Achsen\""}));

    auto facts = EzdxfFacts(file);
    EXPECT_EQ(All(facts, "errors"), "0") << All(facts, "error");
    // The values are off, frozen, locked and the true colour, in that order.
    EXPECT_EQ(All(facts, "layer.Wände"), "False False False None");
    EXPECT_EQ(All(facts, "layer._ Achsen"), "True False False None");
    EXPECT_EQ(All(facts, "layer.Frozen"), "False True False None");
    EXPECT_EQ(All(facts, "layer.Locked"), "False False True None");
    // The script prints None for the colour of files older than AC1018, which is R2004, so only
    // the newer ones show the three channels.
    EXPECT_EQ(All(facts, "layer.Tinted"), c.version >= Version::R2004 ? "False False False (10, 120, 200)"
                                                                       : "False False False None");
    // R12 has no ELLIPSE, HATCH, LWPOLYLINE, MTEXT or SPLINE, so other kinds stand in: POLYLINE
    // goes from 1 to 7 and TEXT from 1 to 3. The script prints "n" for more than one LINE, so
    // their exact number isn't fixed here.
    EXPECT_EQ(All(facts, "kinds"),
              r12 ? "3DFACE:1 ARC:1 CIRCLE:1 DIMENSION:1 INSERT:3 LINE:n POINT:1 POLYLINE:7 SOLID:1 TEXT:3 TRACE:1"
                  : "3DFACE:1 ARC:1 CIRCLE:1 DIMENSION:1 ELLIPSE:1 HATCH:1 INSERT:3 LINE:1 LWPOLYLINE:2 MTEXT:1 "
                    "POINT:1 POLYLINE:1 SOLID:1 SPLINE:1 TEXT:1 TRACE:1");
    // Each entry is the block name, rotation, x scale and y scale, in model-space order. The
    // script rounds the rotation to six places, so 30.0000000001 still reads 30.0.
    EXPECT_EQ(All(facts, "insert"), "Tür 30.0 1.0 1.0 | Tür 0.0 -1.0 1.0 | Tür 0.0 2.0 2.0");
    EXPECT_EQ(All(facts, "dimension"), "*D1");
    // In R12 the two lines of the MTEXT come as two TEXT entities after the real one.
    EXPECT_EQ(All(facts, "text"), r12 ? "Küche ä ± Ω | Erste Zeile | Zweite ä" : "Küche ä ± Ω");
    if (!r12) {
        // The script prints the text with `!r`, so the line break arrives as a backslash and an n.
        // A real one would split the fact over two lines and lose the second half.
        EXPECT_EQ(All(facts, "mtext"), "'Erste Zeile\\nZweite ä'");
    }
    // The key is printed only for an ellipse that has a true colour, so older versions give the
    // empty string.
    EXPECT_EQ(All(facts, "rgb"), c.version >= Version::R2004 ? "(200, 40, 90)" : "");
}

// R14 runs as text only; the other versions run both as text and as binary.
INSTANTIATE_TEST_SUITE_P(Versions, CadkitVariedDxf,
                         ::testing::Values(DxfCase{Version::R12, false}, DxfCase{Version::R12, true},
                                           DxfCase{Version::R14, false}, DxfCase{Version::R2000, false},
                                           DxfCase{Version::R2000, true}, DxfCase{Version::R2004, false},
                                           DxfCase{Version::R2004, true}),
                         CaseName);

namespace {

// What the test compares of a drawing, one line a record. `lost` names the
// facts a version cannot hold, left out of the lines.
std::vector<std::string> Describe(const Database& db, const std::set<std::string>& lost)
{
    // Facts are matched by their exact text, so the strings used below and those in `kDwgCases`
    // must agree; a misspelt one would simply count as kept.
    auto keeps = [&](const char* fact) { return !lost.count(fact); };
    std::vector<std::string> lines;
    std::ostringstream out;
    // Nine significant digits hide rounding noise from writing and reading: 0.1 + 0.2 prints as
    // 0.3.
    out << std::setprecision(9);
    // Names hold only what the files' code page has: "Ω" becomes "_".
    auto spelled = [&](std::string name) {
        // "Ω" takes two bytes in UTF-8, so its whole length is replaced by the single "_": "Ω
        // Achsen" becomes "_ Achsen". When the fact is kept, the first condition ends the loop at
        // once.
        for (std::size_t at; !keeps("Ω in names") && (at = name.find("Ω")) != std::string::npos;)
            name.replace(at, std::string("Ω").size(), "_");
        return name;
    };
    // References are compared by the name of the record they lead to, as ids belong to one
    // database. An id that opens no symbol record prints "-".
    auto nameOf = [&](ObjectId id) {
        auto* record = dynamic_cast<const SymbolTableRecord*>(id.openObject());
        return record ? spelled(record->name) : std::string("-");
    };
    auto point = [&](const Point3d& p) { out << " (" << p.x << ' ' << p.y << ' ' << p.z << ')'; };
    auto color = [&](const EntityColor& c) {
        // When true colours are lost, such a colour is compared by its index instead.
        if (c.isByColor() && keeps("true colour"))
            out << " rgb " << c.red() << ',' << c.green() << ',' << c.blue();
        else
            out << " color " << c.colorIndex();
    };
    auto flush = [&]() {
        // All the lambdas write to the one stream, so each record must end with a flush or it
        // would run into the next. Emptying the text leaves the precision as set above.
        lines.push_back(out.str());
        out.str({});
    };
    out << "units " << db.getLUNITS() << " ltscale " << db.getLTSCALE();
    flush();
    for (ObjectIterator it = db.table(TableKind::Layer).newIterator(); !it.done(); it.step()) {
        const auto& layer = *db.open<LayerTableRecord>(it.objectId());
        out << "layer " << spelled(layer.name) << " color " << layer.color << " off " << layer.isOff << " linetype "
            << nameOf(layer.linetypeId);
        // Only bits 1 and 4 are compared, frozen and locked in DXF; a value of 7 prints as 5.
        if (keeps("layer flags"))
            out << " flags " << (layer.flags & 5);
        if (keeps("true colour") && layer.trueColor.isByColor())
            out << " rgb " << layer.trueColor.red() << ',' << layer.trueColor.green() << ',' << layer.trueColor.blue();
        flush();
    }
    if (keeps("text style"))
        for (ObjectIterator it = db.table(TableKind::TextStyle).newIterator(); !it.done(); it.step()) {
            const auto& style = *db.open<TextStyleTableRecord>(it.objectId());
            out << "style " << style.name << " oblique " << style.obliquingAngle << " width " << style.xScale;
            flush();
        }
    // Prints one line per entity in the block's own order, so a changed order shows as a
    // difference too. The common properties come first, then what the type adds.
    auto entities = [&](const BlockTableRecord& block) {
        for (ObjectIterator it = block.newIterator(); !it.done(); it.step()) {
            const Entity& e = *it.entity();
            out << EntityTypeName(e.type()) << " layer " << nameOf(e.layer) << " linetype " << nameOf(e.linetype);
            color(e.entityColor);
            if (keeps("linetype scale"))
                out << " scale " << e.linetypeScale;
            switch (e.type()) {
            case ObjectType::Line: {
                const auto& line = static_cast<const Line&>(e);
                point(line.start), point(line.end);
                break;
            }
            case ObjectType::Polyline:
            case ObjectType::Polyline2d: {
                // A `Polyline2d` is converted first so that one loop prints the vertices of both
                // kinds.
                Polyline p = e.type() == ObjectType::Polyline ? static_cast<const Polyline&>(e)
                                                               : static_cast<const Polyline2d&>(e).toPolyline();
                for (const PolylineVertex& v : p.vertices)
                    out << " (" << v.point.x << ' ' << v.point.y << ' ' << v.bulge << ' ' << v.startWidth << ' '
                        << v.endWidth << ')';
                out << " closed " << p.isClosed;
                break;
            }
            case ObjectType::Polyline3d:
                for (const Point3d& p : static_cast<const Polyline3d&>(e).points)
                    point(p);
                break;
            case ObjectType::Circle:
                point(static_cast<const Circle&>(e).center), out << ' ' << static_cast<const Circle&>(e).radius;
                break;
            case ObjectType::Arc: {
                const auto& arc = static_cast<const Arc&>(e);
                // The angles are printed as stored, so 0 and a full turn would count as different.
                point(arc.center), out << ' ' << arc.radius << ' ' << arc.startAngle << ' ' << arc.endAngle;
                break;
            }
            case ObjectType::Ellipse: {
                const auto& el = static_cast<const Ellipse&>(e);
                // The axis is a vector; adding it to the origin lets `point` print it, so an axis
                // of 5 along x gives " (5 0 0)".
                point(el.center), point(Point3d{} + el.majorAxis);
                out << ' ' << el.radiusRatio << ' ' << el.startParam << ' ' << el.endParam;
                break;
            }
            case ObjectType::Spline: {
                const auto& sp = static_cast<const Spline&>(e);
                out << " degree " << sp.degree;
                if (keeps("spline flags"))
                    out << " flags " << sp.flags;
                for (const Point3d& p : sp.controlPoints)
                    point(p);
                for (double k : sp.knots)
                    out << ' ' << k;
                // The "fit" before each point keeps fit points from being read as further control
                // points or knots.
                if (keeps("fit points"))
                    for (const Point3d& p : sp.fitPoints)
                        out << " fit", point(p);
                break;
            }
            case ObjectType::Text: {
                const auto& t = static_cast<const Text&>(e);
                point(t.position), out << ' ' << t.height << ' ' << t.rotation << ' ' << t.widthFactor << ' '
                                       << t.textString;
                if (keeps("oblique"))
                    out << " oblique " << t.oblique;
                if (keeps("text style"))
                    out << " style " << nameOf(t.styleId);
                break;
            }
            case ObjectType::MText: {
                const auto& t = static_cast<const MText&>(e);
                point(t.location), point(Point3d{} + t.direction);
                out << ' ' << t.height << ' ' << t.width << ' ' << t.attachment << ' ' << t.contents;
                break;
            }
            case ObjectType::BlockReference: {
                const auto& r = static_cast<const BlockReference&>(e);
                // The scale is a vector too, printed through the origin; a mirrored insert shows
                // -1 as its x value.
                out << ' ' << nameOf(r.blockId), point(r.position), point(Point3d{} + r.scale);
                out << ' ' << r.rotation;
                break;
            }
            case ObjectType::Dimension: {
                const auto& d = static_cast<const Dimension&>(e);
                // Only the block's name is printed here; what the dimension's block draws is
                // compared where the blocks are listed.
                out << ' ' << nameOf(d.blockId), point(d.definitionPoint), point(d.textPosition);
                break;
            }
            case ObjectType::Solid:
            case ObjectType::Trace:
                for (const Point3d& p : static_cast<const Solid&>(e).points)
                    point(p);
                break;
            case ObjectType::Face:
                for (const Point3d& p : static_cast<const Face&>(e).points)
                    point(p);
                break;
            case ObjectType::Hatch:
                // The "loop" marks keep two loops of three points from looking like one loop of
                // six.
                for (const auto& loop : static_cast<const Hatch&>(e).loops) {
                    out << " loop";
                    for (const Point2d& p : loop)
                        out << " (" << p.x << ' ' << p.y << ')';
                }
                break;
            case ObjectType::Point: point(static_cast<const Point&>(e).position); break;
            // Other kinds are compared by their type name and common properties alone.
            default: break;
            }
            flush();
        }
    };
    for (ObjectIterator it = db.table(TableKind::Block).newIterator(); !it.done(); it.step()) {
        const auto& block = *db.open<BlockTableRecord>(it.objectId());
        // Layout blocks are passed over; model space gets its own section at the end.
        if (block.isLayout())
            continue;
        out << "block " << block.name;
        point(block.origin);
        flush();
        entities(block);
    }
    out << "model space";
    flush();
    entities(db.modelSpace());
    return lines;
}

// Each case pairs a version with the facts `Describe` must leave out on both sides of the
// comparison.
struct DwgCase {
    Version version;
    std::set<std::string> lost;  // what the version's format cannot hold
};

// What each DWG version cannot hold of the varied drawing. Names are in the
// code page, which lacks "Ω"; R12 files hold no linetype scales or oblique
// angles (and no splines at all: they come back as their stand-ins); no
// version before 2004 holds true colours, nor R12 text styles; a spline holds
// either its control points or its fit points, and no planar flag.
const DwgCase kDwgCases[] = {
    {Version::R12, {"Ω in names", "true colour", "text style", "oblique", "linetype scale"}},
    {Version::R14, {"Ω in names", "true colour", "spline flags", "fit points"}},
    {Version::R2000, {"Ω in names", "true colour", "spline flags", "fit points"}},
    {Version::R2004, {"Ω in names", "spline flags", "fit points"}},
};

}  // namespace

class CadkitVariedDwg : public ::testing::TestWithParam<DwgCase> {};

TEST_P(CadkitVariedDwg, TheKitReadsTheFileBackAsTheSameDrawing)
{
    const DwgCase& c = GetParam();
    auto db = VariedDrawing();
    std::vector<std::uint8_t> bytes;
    WriteReport report;
    writeDwg(*db, c.version, bytes, &report);
    auto back = readBytes(bytes);
    // R12 has no entity for some kinds: what stands in for them is compared
    // with what the kit reads from its DXF of R12.
    std::unique_ptr<Database> twin;
    if (c.version == Version::R12) {
        const std::string dxf = writeDxf(*db, Version::R12, 17, false);
        twin = readBytes({reinterpret_cast<const std::uint8_t*>(dxf.data()), dxf.size()});
    }
    std::vector<std::string> want = Describe(twin ? *twin : *db, c.lost), got = Describe(*back, c.lost);
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i)
        EXPECT_EQ(i < got.size() ? got[i] : "<none>", i < want.size() ? want[i] : "<none>");
    // Every entity is written; only names change.
    EXPECT_EQ(report.leftOut, std::vector<std::string>{});
    EXPECT_EQ(report.renamed, (std::vector<std::string>{"layer \"Ω Achsen\" as \"_ Achsen\""}));
}

INSTANTIATE_TEST_SUITE_P(Versions, CadkitVariedDwg, ::testing::ValuesIn(kDwgCases),
                         [](const ::testing::TestParamInfo<DwgCase>& info) {
                             return std::string(VersionName(info.param.version));
                         });

class CadkitVariedLibreCad : public ::testing::TestWithParam<Version> {};

// LibreCAD draws the DXF: its picture has ink over the drawing's extent
// (wider than tall, as the drawing).
TEST_P(CadkitVariedLibreCad, LibreCadDrawsTheDxf)
{
    if (!HaveLibreCadRenderer())
        GTEST_SKIP() << "librecad or pdftoppm is not installed (apt install librecad poppler-utils)";
    const std::string version = VersionName(GetParam());
    // The pictures stay in the working directory for a look after a failure, while the DXF and PDF
    // go with the temporary folder.
    std::filesystem::path pictures = std::filesystem::current_path() / "cadkit-pictures";
    std::filesystem::create_directories(pictures);
    TempFolder folder;
    const auto dxf = folder.path() / ("varied-" + version + ".dxf");
    writeFile(*VariedDrawing(), dxf, SaveType::DXF, GetParam());
    // The offscreen platform lets Qt start without a display, and `timeout` ends a hung program
    // with a non-zero code after 120 seconds. `Run` is qualified because inside a test body the
    // plain name would find the member `testing::Test::Run`.
    RunResult rendered = cadkit_test::Run("QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -f 20,20,20,20 -t " +
                             Quote(folder.path().string()) + " " + Quote(dxf.string()));
    ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
    const auto pdf = folder.path() / ("varied-" + version + ".pdf");
    // Checked apart from the exit code, as a program can end with 0 and still write no file.
    ASSERT_TRUE(std::filesystem::exists(pdf)) << rendered.output;
    const auto png = pictures / ("varied-" + version);
    // `pdftoppm` adds ".png" itself, so the path is given without it and the suffix is added when
    // the picture is loaded. With `-singlefile` no page number gets into the name.
    RunResult converted = cadkit_test::Run("pdftoppm -r 60 -singlefile -png " + Quote(pdf.string()) + " " + Quote(png.string()));
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    QImage picture((png.string() + ".png").c_str());
    ASSERT_FALSE(picture.isNull());
    // The box starts inside out so that the first inked pixel sets all four sides: one at (30, 40)
    // gives left and right 30, top and bottom 40.
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1, inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            QRgb p = picture.pixel(x, y);
            // One dark channel is enough, so pure yellow counts through its blue of 0, while a
            // light grey of 200 does not.
            if (qRed(p) < 160 || qGreen(p) < 160 || qBlue(p) < 160) {
                ++inked;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    // Must come before the shape check: without ink the box is still inside out and its width and
    // height are negative.
    ASSERT_GT(inked, 500) << "picture " << png.string() << ".png";
    EXPECT_GT(right - left, bottom - top) << "picture " << png.string() << ".png";
}

INSTANTIATE_TEST_SUITE_P(Versions, CadkitVariedLibreCad,
                         ::testing::Values(Version::R12, Version::R14, Version::R2000, Version::R2004),
                         [](const ::testing::TestParamInfo<Version>& info) {
                             return std::string(VersionName(info.param));
                         });
