/*
 * Builds the drawing in memory, deriving shape, place, size and colour from the entity's index, so
 * every call gives the same content. The layer comes first because each entity needs its id. Each
 * entity is then filled in, given layer and colour, and moved into model space; the caller owns
 * the returned database.
 */
#include "bench/cadkit_large_drawing.h"

#include "platform/cadkit/entities.h"

#include <string>

namespace cadkit_bench {

using namespace cadkit;

std::unique_ptr<Database> LargeDrawing()
{
    auto db = createDatabase();
    auto layer = LayerTableRecord::createObject();
    layer->setName("Velmor Layer 1");
    // The table takes over the record and hands back its id, so the name has to be set before the
    // move.
    ObjectId layerId = db->table(TableKind::Layer).add(std::move(layer));
    BlockTableRecord& ms = db->modelSpace();
    for (int i = 0; i < kEntities; ++i) {
        // Lays the entities out in rows of 500, 10 units apart: index 1234 lands at x 2340.125, y
        // 20.375.
        double x = (i % 500) * 10.0 + 0.125, y = (i / 500) * 10.0 + 0.375;
        std::unique_ptr<Entity> e;
        // Every 20 indexes give 8 polylines, 4 circles, 2 arcs, 3 texts, 2 solids and 1 point, so
        // the polylines number 80,000.
        switch (i % 20) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: {
            auto p = Polyline::createObject();
            // Gives 2 to 5 vertices in a zigzag, with y alternating between 0 and 2.25 above the
            // base.
            for (int k = 0; k < 2 + i % 4; ++k)
                p->addVertexAt(k, {x + k * 1.5, y + (k % 2) * 2.25});
            p->setConstantWidth(0.25);
            e = std::move(p);
            break;
        }
        case 8: case 9: case 10: case 11: {
            auto c = Circle::createObject();
            c->setCenter({x, y, 0});
            c->setRadius(1.5 + i % 7);
            e = std::move(c);
            break;
        }
        case 12: case 13: {
            auto a = Arc::createObject();
            a->setCenter({x, y, 0});
            a->setRadius(3.3);
            a->setStartAngle(0.3);
            a->setEndAngle(2.1);
            e = std::move(a);
            break;
        }
        case 14: case 15: case 16: {
            auto t = Text::createObject();
            t->setPosition({x, y, 0});
            t->setHeight(12);
            t->setTextString("Room " + std::to_string(i));
            e = std::move(t);
            break;
        }
        case 17: case 18: {
            auto s = Solid::createObject();
            // The corners go left, right, left, right, the crossed order DXF solids use; going
            // round the edge would draw a bow tie.
            s->setPointAt(0, {x, y, 0});
            s->setPointAt(1, {x + 1, y, 0});
            s->setPointAt(2, {x, y + 1, 0});
            s->setPointAt(3, {x + 1, y + 1, 0});
            e = std::move(s);
            break;
        }
        default: {
            auto p = Point::createObject();
            p->setPosition({x, y, 0});
            e = std::move(p);
            break;
        }
        }
        e->setLayer(layerId);
        // Stays within 1 to 255, clear of 0 and 256, which mean by block and by layer in DXF.
        e->setColorIndex(1 + i % 255);
        ms.appendEntity(std::move(e));
    }
    return db;
}

}  // namespace cadkit_bench
