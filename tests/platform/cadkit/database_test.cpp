/*
 * Exercises the drawing database through its public calls: default tables, symbol tables, entity
 * defaults, handles, object storage, settings and the services that bracket the kit. Each test
 * builds its own database, so none depends on another's records. Ownership of a new object moves
 * into the database when it is added, and tests then reach it through the returned ObjectId.
 * Refused operations are expected to throw Error, while a lookup that finds nothing answers a null
 * id or pointer.
 */
#include "platform/cadkit/entities.h"
#include "platform/cadkit/services.h"

#include <gtest/gtest.h>

using namespace cadkit;

TEST(CadkitDatabase, NewDatabaseHasTheDefaultTablesAndSpaces)
{
    auto db = createDatabase(true, MeasurementValue::English);
    EXPECT_FALSE(db->getLayerTableId().isNull());
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_EQ(db->table(TableKind::Layer).getAt("0"), db->getLayerZeroId());
    for (const char* name : {"Continuous", "ByLayer", "BYBLOCK"})
        EXPECT_FALSE(db->table(TableKind::Linetype).getAt(name).isNull()) << name;
    EXPECT_EQ(db->table(TableKind::Block).getAt("*MODEL_SPACE"), db->getModelSpaceId());
    auto* layer = db->getLayerZeroId().safeOpenObject<LayerTableRecord>();
    EXPECT_EQ(layer->colorIndex(), 7);
    EXPECT_EQ(layer->linetypeObjectId(), db->getLinetypeContinuousId());
    EXPECT_TRUE(db->table(TableKind::Layer).getAt("Velmor Layer 1").isNull());
}

// Adding is refused for a name that differs only in case, for an empty name and for a record of
// another table's kind.
TEST(CadkitDatabase, TablesAddRecordsOnceAndFindThemWithoutRegardToCase)
{
    auto db = createDatabase();
    SymbolTable& layers = db->table(TableKind::Layer);
    auto layer = LayerTableRecord::createObject();
    layer->setName("Velmor Layer 1");
    ObjectId id = layers.add(std::move(layer));
    EXPECT_EQ(layers.getAt("velmor layer 1"), id);
    // a new layer takes "Continuous"
    EXPECT_EQ(id.safeOpenObject<LayerTableRecord>()->linetypeObjectId(), db->getLinetypeContinuousId());

    auto again = LayerTableRecord::createObject();
    again->setName("VELMOR LAYER 1");
    EXPECT_THROW(layers.add(std::move(again)), Error);
    EXPECT_THROW(layers.add(LayerTableRecord::createObject()), Error);  // no name
    EXPECT_THROW(layers.add(LinetypeTableRecord::createObject()), Error);  // wrong table

    // Erasing hides the record from both lookup by name and iteration. The count of one also shows
    // that none of the three refused records was left in the table.
    id.safeOpenObject()->erase();
    EXPECT_TRUE(layers.getAt("Velmor Layer 1").isNull());
    int seen = 0;
    for (ObjectIterator it = layers.newIterator(); !it.done(); it.step())
        ++seen;
    EXPECT_EQ(seen, 1);  // "0" alone
}

// Three dashes give indexes 0 to 2, so index 3 is the first one refused. The dash that was never
// set reads as 0.0, which is a dot.
TEST(CadkitDatabase, LinetypeDashesStartAsDotsAndRefuseIndexesOutOfRange)
{
    auto record = LinetypeTableRecord::createObject();
    record->setNumDashes(3);
    record->setDashLengthAt(0, 0.125);
    record->setDashLengthAt(1, -0.125);
    EXPECT_EQ(record->dashLengthAt(2), 0.0);
    EXPECT_THROW(record->setDashLengthAt(3, 1), Error);
    EXPECT_THROW(record->setNumDashes(-1), Error);
}

// The text is appended with nothing set, so the values checked here come from the database or from
// the entity's own defaults. Opening an id as the wrong type, or opening a null id, throws instead
// of returning null.
TEST(CadkitDatabase, AppendedEntitiesTakeLayerZeroByLayerLinetypeAndStandardStyle)
{
    auto db = createDatabase();
    ObjectId id = db->modelSpace().appendEntity(Text::createObject());
    auto* text = id.safeOpenObject<Text>();
    EXPECT_EQ(text->layerId(), db->getLayerZeroId());
    EXPECT_EQ(text->linetypeId(), db->getLinetypeByLayerId());
    EXPECT_EQ(text->styleId, db->getTextStyleStandardId());
    EXPECT_TRUE(text->color().isByLayer());
    EXPECT_EQ(text->ownerId(), db->getModelSpaceId());
    EXPECT_THROW(id.safeOpenObject<Circle>(), Error);
    EXPECT_THROW(ObjectId().safeOpenObject(), Error);
    // 256 stands for ByLayer and is the highest index accepted, so 257 is the first above the
    // range.
    EXPECT_THROW(text->setColorIndex(257), Error);
}

TEST(CadkitDatabase, HandlesAreUniqueAndCanBeGiven)
{
    auto db = createDatabase();
    Handle seed = db->handseed();
    ObjectId given = db->addObject(std::make_unique<PlaceHolder>(), seed + 100);
    EXPECT_EQ(given.handle(), seed + 100);
    // A given handle beyond the seed moves the seed just past it, so that automatic handles cannot
    // run into it later.
    EXPECT_EQ(db->handseed(), seed + 101);
    EXPECT_THROW(db->addObject(std::make_unique<PlaceHolder>(), seed + 100), Error);
    // The refused duplicate used up no handle, so the next automatic one is still seed + 101.
    EXPECT_EQ(db->addObject(std::make_unique<PlaceHolder>()).handle(), seed + 101);
}

// Handles a file gives may be far apart or land on the same slot of the
// handle index (equal after folding their high bits in): each object is
// still found, a taken handle refused, a missing one not found.
TEST(CadkitDatabase, ObjectsAreFoundByAnyHandleAcrossGrowth)
{
    auto db = createDatabase();
    std::vector<std::pair<Handle, DbObject*>> added;
    for (Handle k = 1; k <= 3000; ++k) {
        // For k = 1 these are 131072, 131073, 2^63 + 1 and 5001. No two of the 12000 handles are
        // equal, because k stays below 2^17 and so never reaches the shifted bits.
        for (Handle handle : {k << 17, (k << 17) ^ k, (Handle{1} << 63) | k, 5000 + k}) {
            ObjectId id = db->addObject(std::make_unique<PlaceHolder>(), handle);
            // The address is noted at once and compared after all the additions, so growth of the
            // index may not move or replace an object.
            added.emplace_back(handle, db->getObject(id.handle()));
        }
    }
    for (const auto& [handle, object] : added) {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(db->getObject(handle), object);
        EXPECT_EQ(object->handle(), handle);
    }
    // Handle 7 << 17 was taken when k was 7, while 3001 << 17 is one step past the loop's last k.
    EXPECT_THROW(db->addObject(std::make_unique<PlaceHolder>(), Handle{7} << 17), Error);
    EXPECT_EQ(db->getObject(Handle{3001} << 17), nullptr);
    EXPECT_EQ(db->getObject(0), nullptr);
}

// Objects the database makes in its own storage (as a file's reader does)
// sit beside heap ones: each keeps its own fields across the storage's
// growth, takes the same defaults, and is ended with the database (a leak
// checker sees any string left behind). Only the database that made an
// object takes it.
TEST(CadkitDatabase, ObjectsMadeInTheDatabaseStorageLiveAndEndWithIt)
{
    auto db = createDatabase();
    std::vector<std::pair<ObjectId, std::string>> texts;
    for (int k = 0; k < 40000; ++k) {
        DbObject::Owned<Text> made = db->makeObject<Text>();
        made->textString = "made text number " + std::to_string(k);
        // The text is copied before the object is moved away. At 18 characters or more it exceeds
        // libstdc++'s inline string buffer, so a destructor that did not run would show as a leak.
        const std::string expected = made->textString;
        texts.emplace_back(db->modelSpace().appendEntity(std::move(made)), expected);
        // Every thousandth round also adds a heap object, 40 among the 40000, so both kinds of
        // ownership are mixed in one entity list.
        if (k % 1000 == 0) {
            auto heap = Text::createObject();
            heap->textString = "heap text number " + std::to_string(k);
            texts.emplace_back(db->modelSpace().appendEntity(std::move(heap)), "heap text number " + std::to_string(k));
        }
    }
    for (const auto& [id, expected] : texts) {
        auto* text = id.safeOpenObject<Text>();
        EXPECT_EQ(text->textString, expected);
        EXPECT_EQ(text->layerId(), db->getLayerZeroId());
        EXPECT_EQ(text->styleId, db->getTextStyleStandardId());
        EXPECT_EQ(text->ownerId(), db->getModelSpaceId());
    }
    EXPECT_EQ(db->modelSpace().entityIds().size(), texts.size());

    auto other = createDatabase();
    DbObject::Owned<Text> stranger = db->makeObject<Text>();
    stranger->textString = "made by the first database, offered to the second";
    EXPECT_THROW(other->modelSpace().appendEntity(std::move(stranger)), Error);
    // Declared after db, so it is destroyed before the database whose storage holds it.
    DbObject::Owned<Circle> unused = db->makeObject<Circle>();  // never added: ended here
    EXPECT_EQ(db->addObject(db->makeObject<PlaceHolder>()).openObject()->type(), ObjectType::PlaceHolder);
}

TEST(CadkitDatabase, SettingsRefuseValuesTheFilesCannotHold)
{
    auto db = createDatabase();
    db->setLUNITS(4);
    // 24 / 78.74 is about 0.3048, a scale with no exact binary form. Zero is refused below, as is
    // 9 for LUNITS.
    db->setLTSCALE(24 / 78.74);
    EXPECT_EQ(db->getLUNITS(), 4);
    EXPECT_DOUBLE_EQ(db->getLTSCALE(), 24 / 78.74);
    EXPECT_THROW(db->setLUNITS(9), Error);
    EXPECT_THROW(db->setLTSCALE(0), Error);
}

// The initialized state is shared by the whole process, so the test ends it again before
// finishing. A file that cannot be read throws instead of giving a null database, and initializing
// with null services is refused.
TEST(CadkitDatabase, ServicesBracketTheKitAndMakeDatabases)
{
    Services services;
    odInitialize(&services);
    EXPECT_TRUE(isInitialized());
    auto db = services.createDatabase(true, MeasurementValue::English);
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_THROW(services.readFile("/nonexistent/plan.dxf"), Error);
    odUninitialize();
    EXPECT_FALSE(isInitialized());
    EXPECT_THROW(odInitialize(nullptr), Error);
}
