// DWG files written from and read into the kit's database, checked by our
// own reader and by the outside readers: ezdxf's DWG reader and LibreCAD's
// window, whose picture of each file must match that of its DXF twin.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/cadkit/dwg.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/fixtures.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/platform/cadkit/recording_sink.h"

namespace cadkit {
namespace {

using cadkit_test::ExportLikeDatabase;
using cadkit_test::Quote;
using cadkit_test::TempFolder;

struct VersionCase {
  Version version;
  const char* magic;
};

class CadkitDwg : public ::testing::TestWithParam<VersionCase> {};

// The export's drawing with older entity kinds other programs write: a 2D
// polyline with a bulge and widths, a 3D face and a trace; and a circle in a
// true colour, which 2004 files keep.
std::unique_ptr<Database> DrawingWithOlderKinds() {
  auto db = ExportLikeDatabase(2.0);
  BlockTableRecord& ms = db->modelSpace();
  auto old = std::make_unique<Polyline2d>();
  old->vertices = {{{70, 0}, 0.5, 0, 0}, {{80, 0}, 0, 1, 1}, {{80, 10}, 0, 0, 0}};
  old->isClosed = true;
  old->setColorIndex(3);
  ms.appendEntity(std::move(old));
  auto face = std::make_unique<Face>();
  face->points = {Point3d{0, -20, 0}, Point3d{10, -20, 0}, Point3d{10, -12, 0}, Point3d{0, -12, 0}};
  ms.appendEntity(std::move(face));
  auto trace = std::make_unique<Trace>();
  trace->points = {Point3d{20, -20, 0}, Point3d{30, -20, 0}, Point3d{20, -18, 0}, Point3d{30, -18, 0}};
  ms.appendEntity(std::move(trace));
  auto tinted = Circle::createObject();
  tinted->setCenter({60, -15, 0});
  tinted->setRadius(4);
  tinted->setColor(EntityColor::fromRGB(250, 160, 20));
  ms.appendEntity(std::move(tinted));
  return db;
}

template <class T>
const T& EntityAt(const Database& db, size_t index) {
  return *db.open<T>(db.modelSpace().entityIds().at(index));
}

// The polyline at `index`: R12 files hold a 2D polyline where later ones hold a lightweight one.
Polyline PolylineAt(const Database& db, size_t index) {
  const auto* entity = db.getObject(db.modelSpace().entityIds().at(index).handle());
  if (const auto* old = dynamic_cast<const Polyline2d*>(entity)) return old->toPolyline();
  return dynamic_cast<const Polyline&>(*entity);
}

std::string NameOf(const Database& db, ObjectId id) {
  return db.open<SymbolTableRecord>(id)->getName();
}

TEST_P(CadkitDwg, ExportDrawingComesBackFromTheFile) {
  TempFolder folder;
  const auto path = folder.path() / "plan.dwg";
  auto db = ExportLikeDatabase(2.0);
  writeFile(*db, path, SaveType::DWG, GetParam().version);
  std::ifstream in(path, std::ios::binary);
  std::string magic(6, '\0');
  in.read(magic.data(), 6);
  EXPECT_EQ(magic, GetParam().magic);

  auto back = readFile(path);
  EXPECT_EQ(back->getLUNITS(), 4);
  EXPECT_EQ(back->getLTSCALE(), 12.0);
  EXPECT_EQ(back->originalFileVersion(), GetParam().version);
  EXPECT_TRUE(back->table(TableKind::Layer).has("0"));
  EXPECT_TRUE(back->table(TableKind::Layer).has("Velmor Layer 1"));
  EXPECT_TRUE(back->table(TableKind::Linetype).has("Continuous"));
  const auto* phantom = back->open<LinetypeTableRecord>(back->table(TableKind::Linetype).getAt("PHANTOM"));
  EXPECT_EQ(phantom->getComments(), "Phantom ______  __  __  ______  __  __  ______");
  EXPECT_EQ(phantom->patternLength, 2.5);
  EXPECT_EQ(phantom->dashes, (std::vector<double>{1.25, -0.25, 0.25, -0.25, 0.25, -0.25}));
  const auto* dot = back->open<LinetypeTableRecord>(back->table(TableKind::Linetype).getAt("DOT"));
  EXPECT_EQ(dot->numDashes(), 3);
  EXPECT_EQ(dot->patternLength, 0.25);

  ASSERT_EQ(back->modelSpace().entityIds().size(), db->modelSpace().entityIds().size());
  const Polyline line = PolylineAt(*back, 0);
  EXPECT_EQ(line.numVerts(), 2u);
  EXPECT_EQ(line.getConstantWidth(), 0.5);
  EXPECT_EQ(line.colorIndex(), odcmLookupACI(MakeColorRef(255, 0, 0), odcmAcadLightPalette()));
  EXPECT_EQ(NameOf(*back, line.layerId()), "Velmor Layer 1");
  EXPECT_EQ(NameOf(*back, line.linetypeId()), "PHANTOM");
  const Polyline outline = PolylineAt(*back, 1);
  EXPECT_TRUE(outline.closed());
  EXPECT_EQ(outline.vertices[2].point, (Point2d{10, 30}));
  EXPECT_EQ(NameOf(*back, outline.linetypeId()), "DOT");
  EXPECT_EQ(outline.colorIndex(), 5);
  const auto& circle = EntityAt<Circle>(*back, 2);
  EXPECT_EQ(circle.center, (Point3d{5, -5, 0}));
  EXPECT_EQ(circle.radius, 5.0);
  EXPECT_EQ(NameOf(*back, circle.linetypeId()), "ByLayer");
  const auto& arc = EntityAt<Arc>(*back, 3);
  EXPECT_EQ(arc.startAngle, 90 / 180.0 * 3.14159265359);
  EXPECT_EQ(arc.endAngle, 270 / 180.0 * 3.14159265359);
  const auto& text = EntityAt<Text>(*back, 4);
  EXPECT_EQ(text.textString, "Küche 3×4");
  EXPECT_EQ(text.height, 12.0);
  EXPECT_EQ(text.horizontalMode, TextHorzMode::Center);
  EXPECT_EQ(text.verticalMode, TextVertMode::Middle);
  EXPECT_EQ(text.alignmentPoint(), (Point3d{20, 20, 0}));
  const auto& solid = EntityAt<Solid>(*back, 5);
  EXPECT_EQ(solid.points[3], (Point3d{40, 10, 0}));
  EXPECT_EQ(EntityAt<Point>(*back, 6).position, (Point3d{60, 5, 0}));
}

TEST_P(CadkitDwg, DrawsTheSamePrimitivesAsTheDxfTwin) {
  auto db = DrawingWithOlderKinds();
  db->setLTSCALE(24 / 78.74);
  std::vector<uint8_t> dwg;
  writeDwg(*db, GetParam().version, dwg);
  const std::string dxf = writeDxf(*db, GetParam().version, 16, false);
  auto fromDwg = readBytes(dwg);
  auto fromDxf = readBytes({reinterpret_cast<const uint8_t*>(dxf.data()), dxf.size()});
  cadkit_test::RecordingSink a(*fromDwg), b(*fromDxf);
  a.DrawModelSpace();
  b.DrawModelSpace();
  EXPECT_DOUBLE_EQ(fromDwg->getLTSCALE(), fromDxf->getLTSCALE());  // DXF keeps 16 digits, DWG every bit
  ASSERT_EQ(a.Kinds(), b.Kinds());
  for (size_t i = 0; i < a.primitives.size(); ++i) {
    const cadkit_test::Primitive &p = a.primitives[i], &q = b.primitives[i];
    SCOPED_TRACE(p.kind + " " + std::to_string(i));
    EXPECT_EQ(p.points, q.points);
    EXPECT_EQ(p.radius, q.radius);
    EXPECT_EQ(p.start, q.start);
    EXPECT_EQ(p.sweep, q.sweep);
    EXPECT_EQ(p.height, q.height);
    EXPECT_EQ(p.text, q.text);
    EXPECT_EQ(p.color, q.color);
    EXPECT_EQ(p.linetype, q.linetype);
    EXPECT_EQ(p.width, q.width);
  }
}

// ezdxf's DWG reader reads R13 to 2000 files only.
class CadkitDwgEzdxf : public CadkitDwg {};

TEST_P(CadkitDwgEzdxf, EzdxfReadsTheFileWithItsChecksums) {
  if (!cadkit_test::HaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (apt install python3-ezdxf)";
  // Loads the file header, classes and header variables with ezdxf's DWG
  // reader, CRCs checked. ezdxf 0.18.1 walks its R14 header table with a
  // condition on $CEPSNTYPE, a variable only 2000 files have, so for R14 it
  // cannot finish the variables: there the header section's sentinels and
  // CRC are checked with ezdxf's own CRC routine instead.
  static const char* kScript = R"(
import sys
from ezdxf.addons.dwg import classes_section, crc, fileheader, header_section
START = bytes.fromhex("CF7B1F23FDDE38A95F7C68B84E6D335F")
END = bytes.fromhex("3084E0DC0221C756A0839747B192CCA0")
data = open(sys.argv[1], "rb").read()
specs = fileheader.FileHeader(data, crc_check=True)
classes_section.load_classes_section(specs, data, crc_check=True)
section = header_section.load_header_section(specs, data, crc_check=True)
if specs.version == "AC1014":
    seeker, size = specs.sections[0]
    block = data[seeker:seeker + size]
    length = int.from_bytes(block[16:20], "little")
    assert block[:16] == START and block[22 + length:38 + length] == END, "sentinel"
    assert crc.crc8(block[16:20 + length], seed=0xC0C1) == int.from_bytes(block[20 + length:22 + length], "little"), "crc"
    print(specs.version, "frame")
else:
    values = section.load_header_vars()
    print(specs.version, values["$LUNITS"], repr(values["$LTSCALE"]))
)";
  TempFolder folder;
  for (double scale : {2.0, 78.74}) {
    const auto path = folder.path() / "plan.dwg";
    writeFile(*ExportLikeDatabase(scale), path, SaveType::DWG, GetParam().version);
    const auto result = cadkit_test::RunEzdxf(kScript, Quote(path.string()));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    if (GetParam().version == Version::R14) {
      EXPECT_EQ(result.output, "AC1014 frame\n");
    } else {
      const std::string want = std::string("AC1015 ") + (scale == 2.0 ? "4 12.0\n" : "5 ");
      EXPECT_EQ(result.output.substr(0, want.size()), want) << result.output;
      if (scale != 2.0) {
        EXPECT_NEAR(std::stod(result.output.substr(want.size())), 24 / 78.74, 1e-15);
      }
    }
  }
}

// Opens the file in LibreCAD's window on a virtual display of its own, with a
// private home whose settings skip the welcome dialog, dismisses the notice
// its DWG import shows, fits the view to the drawing ("za" on its command
// line) and grabs the screen. Prints "TITLE …" and "DIALOG …" for the windows
// that are still open.
const char* kLibreCadView = R"SH(#!/bin/bash
set -u
unset QT_QPA_PLATFORM  # the tests run off screen; LibreCAD needs the virtual display
grab=$1 input=$2 output=$3
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
mkdir -p "$home/.config/LibreCAD"
printf '[Startup]\nFirstLoad=0\n' > "$home/.config/LibreCAD/LibreCAD.conf"
HOME=$home XDG_CONFIG_HOME=$home/.config librecad "$input" > "$home/log" 2>&1 &
pid=$!
main=""
for _ in $(seq 1 120); do
  main=$(xdotool search --name "^LibreCAD - " 2>/dev/null | head -1)
  [ -n "$main" ] && break
  sleep 0.25
done
[ -z "$main" ] && { echo "NO-WINDOW"; exit 1; }
sleep 3
for w in $(xdotool search --name "^Information$" 2>/dev/null); do
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key --window "$w" Return 2>/dev/null
done
sleep 1
for w in $(xdotool search --onlyvisible --name "." 2>/dev/null); do
  name=$(xdotool getwindowname "$w" 2>/dev/null)
  case "$name" in
    "LibreCAD - "*) echo "TITLE $name" ;;
    ""|"LibreCAD"|"Qt Selection Owner for librecad") ;;
    *) echo "DIALOG $name" ;;
  esac
done
for _ in 1 2 3; do
  xdotool windowfocus --sync "$main" 2>/dev/null
  sleep 0.5
  xdotool key BackSpace BackSpace  # a "za" left over when Return was lost; nothing is selected
  xdotool type --delay 80 "za"
  sleep 0.5
  xdotool key Return
  sleep 1
done
"$grab" "$output" "$main"
)SH";

// The drawing canvas in a picture of LibreCAD's window: the rows and columns
// that are mostly the canvas's dark background.
QRect Canvas(const QImage& image) {
  // Dark: the background with its dim grid, as against the light panels around it.
  auto black = [&](int x, int y) {
    const QRgb c = image.pixel(x, y);
    return std::max({qRed(c), qGreen(c), qBlue(c)}) < 160;
  };
  // The longest run of rows that are a third dark or more, then within it
  // the longest run of columns that are half dark or more.
  auto longestRun = [](int count, auto&& member) {
    int bestStart = -1, bestLength = 0;
    for (int i = 0, start = -1; i <= count; ++i) {
      if (i < count && member(i)) {
        if (start < 0) start = i;
      } else if (start >= 0) {
        if (i - start > bestLength) bestStart = start, bestLength = i - start;
        start = -1;
      }
    }
    return std::pair(bestStart, bestLength);
  };
  const auto [top, height] = longestRun(image.height(), [&](int y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += black(x, y);
    return count > image.width() / 3;
  });
  if (top < 0) return QRect();
  const auto [left, width] = longestRun(image.width(), [&, top = top, height = height](int x) {
    int count = 0;
    for (int y = top; y < top + height; ++y) count += black(x, y);
    return count > height / 2;
  });
  return left < 0 ? QRect() : QRect(left, top, width, height);
}

// LibreCAD reads DWG files from R13 on.
class CadkitDwgLibreCad : public CadkitDwg {};

TEST_P(CadkitDwgLibreCad, LibreCadShowsTheSameDrawingAsForTheDxfTwin) {
  if (cadkit_test::Run("command -v librecad && command -v xdotool && command -v xvfb-run").exitCode != 0)
    GTEST_SKIP() << "librecad, xdotool or xvfb-run is missing (apt install librecad xdotool xvfb)";
  const std::filesystem::path grab = std::filesystem::path(DOMISTO_SCREEN_GRAB);
  const std::filesystem::path pictures = std::filesystem::current_path() / "cadkit_dwg_pictures";
  std::filesystem::create_directories(pictures);
  TempFolder folder;
  const auto script = folder.path() / "view.sh";
  std::ofstream(script) << kLibreCadView;
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  auto db = DrawingWithOlderKinds();
  const std::string stem = std::string("plan_") + GetParam().magic;
  QImage images[2];
  for (int i = 0; i < 2; ++i) {
    const bool dwg = i == 0;
    const auto input = folder.path() / (stem + (dwg ? ".dwg" : ".dxf"));
    writeFile(*db, input, dwg ? SaveType::DWG : SaveType::DXF, GetParam().version);
    const auto picture = pictures / (stem + (dwg ? "_dwg.png" : "_dxf.png"));
    // LibreCAD itself now and then aborts while starting on a virtual display,
    // before it has read the file: such a start is tried again.
    cadkit_test::RunResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {
      result = cadkit_test::Run("timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' " + Quote(script.string()) + " " +
                                Quote(grab.string()) + " " + Quote(input.string()) + " " + Quote(picture.string()));
      if (result.exitCode == 0 || result.output.find("NO-WINDOW") == std::string::npos) break;
    }
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("TITLE LibreCAD - [" + input.filename().string() + "]"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("DIALOG"), std::string::npos) << result.output;
    images[i] = QImage(QString::fromStdString(picture.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(images[i].isNull());
  }
  const QRect canvas = Canvas(images[0]);
  ASSERT_TRUE(canvas.width() > 200 && canvas.height() > 200) << "no canvas found";
  ASSERT_EQ(Canvas(images[1]), canvas);
  // Ink is what the entities draw; the dim grid dots and axes depend on the
  // units LibreCAD guesses (DXF files say English, DWG files have no such
  // variable), so they are not compared. An ink pixel matches when the other
  // picture has ink within two pixels: the two zooms may round apart.
  auto isInk = [](const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return std::max({qRed(c), qGreen(c), qBlue(c)}) >= 160;
  };
  auto inkNear = [&](const QImage& image, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (canvas.contains(x + dx, y + dy) && isInk(image, x + dx, y + dy)) return true;
    return false;
  };
  int ink = 0, unmatched = 0;
  for (int y = canvas.top(); y <= canvas.bottom(); ++y) {
    for (int x = canvas.left(); x <= canvas.right(); ++x) {
      for (int i = 0; i < 2; ++i) {
        if (!isInk(images[i], x, y)) continue;
        ink += i == 0;
        unmatched += !inkNear(images[1 - i], x, y);
      }
    }
  }
  EXPECT_GT(ink, 500) << "LibreCAD drew nothing";
  // A missing 3D face outline is a few hundred pixels: the bound is far below that.
  EXPECT_LT(unmatched, ink / 400 + 20) << "pictures under " << pictures;
}

INSTANTIATE_TEST_SUITE_P(Versions, CadkitDwg,
                         ::testing::Values(VersionCase{Version::R12, "AC1009"}, VersionCase{Version::R14, "AC1014"},
                                           VersionCase{Version::R2000, "AC1015"},
                                           VersionCase{Version::R2004, "AC1018"}),
                         [](const auto& info) { return std::string(info.param.magic); });
INSTANTIATE_TEST_SUITE_P(Versions, CadkitDwgEzdxf,
                         ::testing::Values(VersionCase{Version::R14, "AC1014"}, VersionCase{Version::R2000, "AC1015"}),
                         [](const auto& info) { return std::string(info.param.magic); });
INSTANTIATE_TEST_SUITE_P(Versions, CadkitDwgLibreCad,
                         ::testing::Values(VersionCase{Version::R14, "AC1014"}, VersionCase{Version::R2000, "AC1015"},
                                           VersionCase{Version::R2004, "AC1018"}),
                         [](const auto& info) { return std::string(info.param.magic); });

TEST(CadkitDwgBlocks, InsertsDrawTheirBlocksAndCyclesAreCut) {
  auto db = createDatabase();
  SymbolTable& blocks = db->table(TableKind::Block);
  auto addBlock = [&](const char* name) {
    auto record = std::make_unique<BlockTableRecord>();
    record->setName(name);
    return db->open<BlockTableRecord>(blocks.add(std::move(record)));
  };
  BlockTableRecord* door = addBlock("DOOR");
  BlockTableRecord* loop = addBlock("LOOP");
  auto leaf = std::make_unique<Line>();
  leaf->start = {0, 0, 0}, leaf->end = {1, 0, 0};
  door->appendEntity(std::move(leaf));
  auto insertOf = [](ObjectId block, Point3d at) {
    auto insert = std::make_unique<BlockReference>();
    insert->blockId = block, insert->position = at;
    return insert;
  };
  loop->appendEntity(insertOf(loop->objectId(), {5, 5, 0}));  // a block inside itself
  loop->appendEntity(insertOf(door->objectId(), {0, 0, 0}));
  db->modelSpace().appendEntity(insertOf(door->objectId(), {10, 0, 0}));
  db->modelSpace().appendEntity(insertOf(loop->objectId(), {20, 0, 0}));
  auto note = std::make_unique<MText>();
  note->location = {0, 10, 0}, note->height = 2, note->contents = "Küche";
  db->modelSpace().appendEntity(std::move(note));

  for (Version v : {Version::R12, Version::R14, Version::R2000, Version::R2004}) {
    std::vector<uint8_t> bytes;
    writeDwg(*db, v, bytes);
    auto back = readBytes(bytes);
    const auto* loopBack = back->open<BlockTableRecord>(back->table(TableKind::Block).getAt("LOOP"));
    EXPECT_EQ(loopBack->entityIds().size(), 1u) << "the insert of the block into itself is dropped";
    cadkit_test::RecordingSink sink(*back);
    sink.DrawModelSpace();
    // R12 files have no multiline text: a TEXT stands in for its line.
    EXPECT_EQ(sink.Kinds(), "push polyline pop push push polyline pop pop text");
    EXPECT_EQ(sink.primitives[1].points.at(0), (Point3d{10, 0, 0}));
    EXPECT_EQ(sink.primitives.back().text, "Küche");
  }
}

TEST(CadkitDwgHatch, BoundariesComeBackAsOutlinesFromR14On) {
  auto db = createDatabase();
  auto hatch = std::make_unique<Hatch>();
  hatch->loops = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {3, 2}, {3, 3}}};
  hatch->patternName = "ANSI31";
  hatch->solidFill = false;
  db->modelSpace().appendEntity(std::move(hatch));
  for (Version v : {Version::R14, Version::R2000, Version::R2004}) {
  std::vector<uint8_t> bytes;
  writeDwg(*db, v, bytes);
  auto back = readBytes(bytes);
  ASSERT_EQ(back->modelSpace().entityIds().size(), 1u);
  const auto& read = EntityAt<Hatch>(*back, 0);
  EXPECT_EQ(read.loops, (std::vector<std::vector<Point2d>>{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {3, 2}, {3, 3}}}));
  EXPECT_EQ(read.patternName, "ANSI31");
  EXPECT_FALSE(read.solidFill);
  cadkit_test::RecordingSink sink(*back);
  sink.DrawModelSpace();
  EXPECT_EQ(sink.Kinds(), "polygon polygon");
  }
  // R12 files have no hatch: its boundaries and fill lines stand in for it.
  std::vector<uint8_t> bytes;
  writeDwg(*db, Version::R12, bytes);
  auto back = readBytes(bytes);
  const std::vector<ObjectId>& ids = back->modelSpace().entityIds();
  ASSERT_GT(ids.size(), 10u);
  EXPECT_EQ(EntityAt<Polyline2d>(*back, 0).toPolyline().numVerts(), 4u);
  EXPECT_EQ(EntityAt<Polyline2d>(*back, 1).toPolyline().numVerts(), 3u);
  for (size_t i = 2; i < ids.size(); ++i) EXPECT_EQ(back->getObject(ids[i].handle())->type(), ObjectType::Line);
}

TEST(CadkitDwgVersions, VersionsNotBuiltAreRefused) {
  auto db = ExportLikeDatabase(2.0);
  for (Version v : {Version::R2007, Version::R2018}) {
    std::vector<uint8_t> out;
    try {
      writeFile(*db, "/nonexistent/x.dwg", SaveType::DWG, v);
      ADD_FAILURE() << VersionName(v);
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::NotSupported);
    }
  }
}

TEST(CadkitDwgSpline, ASplineOfFitPointsAloneKeepsThemAndIsDrawnThroughThem) {
  auto db = createDatabase();
  auto spline = std::make_unique<Spline>();
  spline->fitPoints = {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}};
  db->modelSpace().appendEntity(std::move(spline));
  for (Version v : {Version::R14, Version::R2000, Version::R2004}) {
    std::vector<uint8_t> bytes;
    writeDwg(*db, v, bytes);
    auto back = readBytes(bytes);
    const auto& read = EntityAt<Spline>(*back, 0);
    EXPECT_EQ(read.fitPoints, (std::vector<Point3d>{{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}}));
    cadkit_test::RecordingSink sink(*back);
    sink.DrawModelSpace();
    ASSERT_EQ(sink.Kinds(), "nurbs");
    EXPECT_TRUE(sink.primitives[0].points.at(0).isEqualTo({0, 0, 0}, 1e-9));
    EXPECT_TRUE(sink.primitives[0].points.at(1).isEqualTo({30, 10, 0}, 1e-9));
  }
}

}  // namespace
}  // namespace cadkit
