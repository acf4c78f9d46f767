/*
 * Walks the model space of the drawing the kit has read and sends every visible entity into the
 * stream writer. For each entity the walk settles layer, linetype and colour, puts them into the
 * traits of the world draw, and then lets the entity draw itself. Inserts and dimensions are
 * replaced by the contents of their block, drawn recursively with the insert's settled values as
 * scope. The import sets up the kit session around this and turns exceptions into a reason.
 */
#include "tools/indraft/import.h"

#include "engine/fileformats/byte_stream.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tools/common/cad/velmor_services.h"
#include "tools/indraft/velmor_sink.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// What the contents of an insert take from it: its layer, colour and
// linetype, already resolved.
struct InsertScope {
    cadkit::ObjectId layer;
    cadkit::EntityColor color;
    cadkit::ObjectId linetype;
};

class ModelSpaceWalk {
public:
    ModelSpaceWalk(cadkit::Database& database, VelmorWorldDraw& draw) : database_(database), draw_(draw) {}

    void DrawEntity(const cadkit::Entity& entity, const InsertScope* insert)
    {
        // Inside an insert, an entity on layer 0 moves to the insert's layer. An insert on a
        // hidden layer returns below before its block is opened, so its contents vanish with it,
        // whatever layers they are on.
        cadkit::ObjectId layerId = entity.layerId();
        if (layerId.isNull() || (insert && layerId == database_.getLayerZeroId()))
            layerId = insert ? insert->layer : database_.getLayerZeroId();
        const auto* layer = dynamic_cast<const cadkit::LayerTableRecord*>(layerId.openObject());
        if (layer && (layer->isOff || (layer->flags & 1)))
            return;

        // By-block outside an insert stays as it is, since there is no insert to ask.
        cadkit::ObjectId linetype = entity.linetypeId();
        if (linetype.isNull())
            linetype = database_.getLinetypeByLayerId();
        else if (insert && linetype == database_.getLinetypeByBlockId())
            linetype = insert->linetype;

        // A by-layer colour takes the layer's true colour when it has one, otherwise the layer's
        // index.
        cadkit::EntityColor color = entity.color();
        if (color.isByBlock() && insert)
            color = insert->color;
        else if (color.isByLayer() && layer)
            color = layer->trueColor.isByColor() ? layer->trueColor : cadkit::EntityColor::fromIndex(layer->color);

        // The layer goes in before the linetype: setLineType resolves a by-layer linetype through
        // the layer set last.
        VelmorSubEntityTraits& traits = draw_.traits();
        traits.setLayer(layerId);
        traits.setLineType(linetype);
        if (color.isByACI())
            traits.setColor(static_cast<std::uint16_t>(color.colorIndex()));
        else
            traits.setTrueColor(cadkit::EntityColor::fromRGB(color.red(), color.green(), color.blue()));
        draw_.startEntity();

        const cadkit::ObjectType type = entity.type();
        if (type == cadkit::ObjectType::BlockReference || type == cadkit::ObjectType::Dimension) {
            // The linetype is read back from the traits, where by-layer has already become the
            // layer's own, so by-block contents inherit a real linetype.
            const InsertScope scope{layerId, color, traits.lineType()};
            if (type == cadkit::ObjectType::BlockReference) {
                const auto& reference = static_cast<const cadkit::BlockReference&>(entity);
                DrawBlock(reference.blockId, reference.blockTransform(), scope);
            } else {
                DrawBlock(static_cast<const cadkit::Dimension&>(entity).blockId, cadkit::Matrix3d::kIdentity, scope);
            }
            return;
        }
        entity.worldDraw(draw_);
    }

    void DrawBlock(cadkit::ObjectId blockId, const cadkit::Matrix3d& transform, const InsertScope& scope)
    {
        const auto* block = dynamic_cast<const cadkit::BlockTableRecord*>(blockId.openObject());
        // A block that inserts itself, at once or through others, draws nothing more.
        if (!block || std::find(drawing_.begin(), drawing_.end(), blockId.handle()) != drawing_.end())
            return;
        // The handle stays listed only while its block is being drawn, so the same block may be
        // inserted again next to this one.
        drawing_.push_back(blockId.handle());
        draw_.velmorGeometry().pushModelTransform(transform);
        for (cadkit::ObjectIterator it = block->newIterator(); !it.done(); it.step())
            if (const cadkit::Entity* entity = it.entity())
                DrawEntity(*entity, &scope);
        draw_.velmorGeometry().popModelTransform();
        drawing_.pop_back();
        draw_.startEntity();
    }

private:
    cadkit::Database& database_;
    VelmorWorldDraw& draw_;
    // Blocks being drawn now, outermost first.
    std::vector<cadkit::Handle> drawing_;
};


}  // namespace

bool ImportDWG(cadkit::Database& database, VelmorWrite& writer, double scale)
{
    VelmorContext context(&database);
    VelmorWorldDraw draw(writer);
    draw.setContext(&context);
    draw.setScale(scale);
    ModelSpaceWalk walk(database, draw);
    for (cadkit::ObjectIterator it = database.modelSpace().newIterator(); !it.done(); it.step())
        if (const cadkit::Entity* entity = it.entity())
            walk.DrawEntity(*entity, nullptr);
    // Connected lines wait in the cache for a possible continuation; without this flush the last
    // run would be lost.
    draw.velmorGeometry().flushPolyCache();
    return true;
}

bool Import(const DXFImportParams* params, std::string* reason)
{
    // Started ahead of every early return, so a failed import does not leave an earlier stream to
    // be read.
    BeginStreamWrite();
    if (!params)
        return false;
    VelmorWrite writer;
    VelmorServices services;
    // Declared after the services, so it ends before them; the database inside the try block is
    // released earlier still.
    VelmorKitSession session(&services);
    try {
        std::unique_ptr<cadkit::Database> database = services.readFile(params->pszInputFile);
        if (!database)
            return false;
        writer.Open(params->pszInputFile.c_str(), params->dScalar);
        ImportDWG(*database, writer, params->dScalar);
        // Reached only after a complete walk: an exception skips it.
        writer.Close();
        return true;
    } catch (const std::exception& error) {
        if (reason)
            *reason = error.what();
    } catch (...) {
        if (reason)
            *reason = "unknown failure";
    }
    return false;
}
