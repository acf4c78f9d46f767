#include "tests/platform/cadkit/dxf_round_trip.h"

#include "platform/cadkit/error.h"
#include "platform/cadkit/files.h"
#include "platform/cadkit/r12_shapes.h"
#include "tests/platform/cadkit/recording_sink.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

namespace cadkit_test {

using namespace cadkit;

namespace {

// Equal as written and read: the same double, or both not a number.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool Same(const Point3d& a, const Point3d& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

bool Same(const Primitive& a, const Primitive& b)
{
    if (a.kind != b.kind || a.text != b.text || a.color != b.color || a.linetype != b.linetype ||
        a.points.size() != b.points.size())
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (!Same(a.points[i], b.points[i]))
            return false;
    return Same(a.radius, b.radius) && Same(a.start, b.start) && Same(a.sweep, b.sweep) &&
           Same(a.height, b.height) && Same(a.width, b.width) && Same(a.normal.x, b.normal.x) &&
           Same(a.normal.y, b.normal.y) && Same(a.normal.z, b.normal.z);
}

std::unique_ptr<Database> ReadWritten(const std::string& text)
{
    return readDxf(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string DrawingFault(Database& first, Database& second)
{
    RecordingSink a(first), b(second);
    a.DrawModelSpace();
    b.DrawModelSpace();
    if (a.primitives.size() != b.primitives.size())
        return "other entities (" + a.Kinds() + " | " + b.Kinds() + ")";
    for (std::size_t i = 0; i < a.primitives.size(); ++i)
        if (!Same(a.primitives[i], b.primitives[i]))
            return "primitive " + std::to_string(i) + " (" + a.primitives[i].kind + ") differs";
    return {};
}

// The kinds of primitives the model space draws; empty when it cannot be
// drawn (an entity whose layer is not there).
std::string KindsDrawn(Database& drawing)
{
    RecordingSink sink(drawing);
    try {
        sink.DrawModelSpace();
    } catch (const Error&) {
        return {};
    }
    return sink.Kinds();
}

// Whether the drawing holds a kind that R12 has no entity for: such an
// entity comes back from an R12 file as its stand-ins, drawn as other kinds.
bool HoldsR12StandIns(const Database& drawing)
{
    for (Handle handle = 1; handle < drawing.handseed(); ++handle)
        if (const DbObject* object = drawing.getObject(handle); object && NeedsR12StandIn(object->type()))
            return true;
    return false;
}

}  // namespace

std::string DxfRoundTripFault(Database& drawing)
{
    const std::string kinds = KindsDrawn(drawing);
    for (Version version : kWrittenDxfVersions) {
        const std::string name = VersionName(version);
        std::unique_ptr<Database> once, twice;
        WriteReport first, again;
        try {
            once = ReadWritten(writeDxf(drawing, version, 17, false, &first));
            twice = ReadWritten(writeDxf(*once, version, 17, false, &again));
        } catch (const Error& error) {
            return name + ": a written file does not read back: " + error.what();
        }
        // Every entity written reads back as itself (texts and colours may
        // change to what the version holds), but for those written as their
        // R12 stand-ins.
        const bool standIns = version == Version::R12 && HoldsR12StandIns(drawing);
        if (first.skippedEntities == 0 && !kinds.empty() && !standIns && KindsDrawn(*once) != kinds)
            return name + ": read back as other entities (" + kinds + " | " + KindsDrawn(*once) + ")";
        if (again.skippedEntities != 0)
            return name + ": entities read back from a written file are not written again";
        const std::string fault = DrawingFault(*once, *twice);
        if (!fault.empty())
            return name + ": written again, " + fault;
        if (once->modelSpace().entityIds().size() != twice->modelSpace().entityIds().size())
            return name + ": written again, another number of entities";
    }
    return {};
}

}  // namespace cadkit_test
