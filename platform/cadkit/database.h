#pragma once
// The drawing database: every object (symbol tables and their records, blocks,
// entities, dictionaries, layouts) is owned by the database and named by its
// handle. Records are plain: fields a file format needs are public, and the
// named setters are there for callers that build a drawing.
//
// The kit's names follow the interfaces its callers were written against,
// without that kit's class prefixes (Database, Circle, WorldDraw, Point3d…).

#include "platform/cadkit/colors.h"
#include "platform/cadkit/error.h"
#include "platform/cadkit/geometry.h"
#include "platform/cadkit/object_id.h"

#include <cstdint>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace cadkit {

class Entity;
class WorldDraw;

enum class ObjectType : std::uint16_t {
    SymbolTable,
    LayerRecord,
    LinetypeRecord,
    TextStyleRecord,
    BlockRecord,
    RegAppRecord,
    DimStyleRecord,
    ViewportRecord,
    ViewRecord,
    UcsRecord,
    Dictionary,
    Layout,
    PlaceHolder,
    // entities
    Line,
    Polyline,    // lightweight polyline
    Polyline2d,  // the older 2D polyline (R12 POLYLINE)
    Polyline3d,
    Circle,
    Arc,
    Ellipse,
    Spline,
    Text,
    MText,
    BlockReference,
    Dimension,
    Solid,
    Trace,
    Face,
    Hatch,
    Point,
};

// True for the types above from Line on: each is a class derived from Entity.
bool IsEntityType(ObjectType type);

class DbObject {
public:
    virtual ~DbObject() = default;
    virtual ObjectType type() const = 0;

    // Ends an object: one the database made in its own storage (see
    // Database::makeObject) leaves its bytes there until the database goes.
    struct Disposer {
        void operator()(DbObject* object) const;
    };
    template <class T>
    using Owned = std::unique_ptr<T, Disposer>;

    ObjectId objectId() const { return {database_, handle_}; }
    Handle handle() const { return handle_; }
    ObjectId ownerId() const { return {database_, owner_}; }
    void setOwnerId(ObjectId owner) { owner_ = owner.handle(); }
    Database* database() const { return database_; }
    bool isErased() const { return erased_; }
    void erase(bool erasing = true) { erased_ = erasing; }

private:
    friend class Database;
    Database* database_ = nullptr;
    Handle handle_ = 0;
    Handle owner_ = 0;
    bool erased_ = false;
    bool inArena_ = false;  // made by Database::makeObject
};

// Walks a list of ids, skipping erased objects.
class ObjectIterator {
public:
    ObjectIterator(Database* database, const std::vector<ObjectId>* ids);
    bool done() const { return index_ >= ids_->size(); }
    void step();
    ObjectId objectId() const { return (*ids_)[index_]; }
    ObjectId getRecordId() const { return objectId(); }
    Entity* entity() const;  // null when the object is not an entity

private:
    void skipErased();
    Database* database_;
    const std::vector<ObjectId>* ids_;
    std::size_t index_ = 0;
    DbObject* current_ = nullptr;  // the object at index_, found by skipErased
};

class SymbolTableRecord : public DbObject {
public:
    const std::string& getName() const { return name; }
    void setName(std::string newName);

    std::string name;
    std::int16_t flags = 0;  // 70: frozen, locked, referenced bits…
};

enum class TableKind { Layer, Linetype, TextStyle, Block, RegApp, DimStyle, Viewport, View, Ucs };

class SymbolTable : public DbObject {
public:
    explicit SymbolTable(TableKind kind) : kind_(kind) {}
    ObjectType type() const override { return ObjectType::SymbolTable; }
    TableKind kind() const { return kind_; }

    // The record of that name (letter case ignored), skipping erased ones;
    // a null id when there is none.
    ObjectId getAt(std::string_view name) const;
    bool has(std::string_view name) const { return !getAt(name).isNull(); }
    // Adds a record of this table's kind; its name must be new and not empty.
    ObjectId add(std::unique_ptr<SymbolTableRecord> record);
    ObjectIterator newIterator() const;
    const std::vector<ObjectId>& recordIds() const { return records_; }

private:
    TableKind kind_;
    std::vector<ObjectId> records_;
    std::unordered_map<std::string, ObjectId> byName_;  // folded names
};

class LayerTableRecord : public SymbolTableRecord {
public:
    static std::unique_ptr<LayerTableRecord> createObject() { return std::make_unique<LayerTableRecord>(); }
    ObjectType type() const override { return ObjectType::LayerRecord; }
    std::int16_t colorIndex() const { return color; }
    void setColorIndex(std::int16_t index) { color = index; }
    ObjectId linetypeObjectId() const { return linetypeId; }
    void setLinetypeObjectId(ObjectId id) { linetypeId = id; }

    std::int16_t color = 7;  // 1 to 255
    EntityColor trueColor;   // ByColor when the layer has one
    bool isOff = false;      // written as a negative colour
    ObjectId linetypeId;     // "Continuous" when the table adds a record without one
    std::int16_t lineWeight = -3;
    bool isPlottable = true;
};

class LinetypeTableRecord : public SymbolTableRecord {
public:
    static std::unique_ptr<LinetypeTableRecord> createObject() { return std::make_unique<LinetypeTableRecord>(); }
    ObjectType type() const override { return ObjectType::LinetypeRecord; }
    void setComments(std::string text) { comments = std::move(text); }
    const std::string& getComments() const { return comments; }
    // New dashes have the length 0 (a dot).
    void setNumDashes(int count);
    int numDashes() const { return static_cast<int>(dashes.size()); }
    void setPatternLength(double length) { patternLength = length; }
    void setDashLengthAt(int index, double length);
    double dashLengthAt(int index) const;

    std::string comments;
    double patternLength = 0;
    std::vector<double> dashes;  // positive dash, negative gap, 0 dot
};

class TextStyleTableRecord : public SymbolTableRecord {
public:
    ObjectType type() const override { return ObjectType::TextStyleRecord; }
    double textSize = 0;  // fixed height; 0 when each text has its own
    double xScale = 1;
    double obliquingAngle = 0;
    double priorSize = 2.5;
    std::int16_t generationFlags = 0;
    std::string fileName = "txt";
    std::string bigFontFileName;
};

class BlockTableRecord : public SymbolTableRecord {
public:
    ObjectType type() const override { return ObjectType::BlockRecord; }
    // Adds a new entity at the end of the block; an entity without a layer
    // goes on layer "0", without a linetype it takes "ByLayer".
    ObjectId appendEntity(std::unique_ptr<Entity> entity);
    ObjectId appendEntity(DbObject::Owned<Entity> entity);  // made by Database::makeObject
    ObjectIterator newIterator() const;
    const std::vector<ObjectId>& entityIds() const { return entities; }
    bool worldDraw(WorldDraw& wd) const;  // each entity in order
    bool isLayout() const;                // model or paper space

    std::vector<ObjectId> entities;
    Point3d origin;
    ObjectId layoutId;
    // The files give the block's begin and end marks handles of their own.
    Handle blockBeginHandle = 0;
    Handle blockEndHandle = 0;
    std::string description;
};

// Records the kit keeps by name only.
class RegAppTableRecord : public SymbolTableRecord {
public:
    ObjectType type() const override { return ObjectType::RegAppRecord; }
};
class DimStyleTableRecord : public SymbolTableRecord {
public:
    ObjectType type() const override { return ObjectType::DimStyleRecord; }
};
class ViewportTableRecord : public SymbolTableRecord {
public:
    ObjectType type() const override { return ObjectType::ViewportRecord; }
    Point2d center{0, 0};
    double height = 1000;
    double aspectRatio = 1.34;
};
class ViewTableRecord : public SymbolTableRecord {
public:
    ObjectType type() const override { return ObjectType::ViewRecord; }
};
class UcsTableRecord : public SymbolTableRecord {
public:
    ObjectType type() const override { return ObjectType::UcsRecord; }
};

class Dictionary : public DbObject {
public:
    ObjectType type() const override { return ObjectType::Dictionary; }
    ObjectId getAt(std::string_view name) const;
    void setAt(std::string name, ObjectId id);

    std::vector<std::pair<std::string, ObjectId>> entries;
    bool hardOwner = true;  // 281 1: entries are owned by the dictionary
    ObjectId defaultId;     // non-null for a dictionary with a default entry
};

class Layout : public DbObject {
public:
    ObjectType type() const override { return ObjectType::Layout; }
    std::string name;
    std::int16_t tabOrder = 0;
    ObjectId blockRecordId;
};

// An empty object that dictionaries point to (the "Normal" plot style).
class PlaceHolder : public DbObject {
public:
    ObjectType type() const override { return ObjectType::PlaceHolder; }
};

enum class MeasurementValue { English = 0, Metric = 1 };

// File versions; the numbers are the kit's version codes.
enum class Version : int {
    R12 = 16,    // AC1009
    R14 = 21,    // AC1014
    R2000 = 23,  // AC1015
    R2004 = 25,  // AC1018
    R2007 = 27,  // AC1021
    R2010 = 29,  // AC1024
    R2013 = 31,  // AC1027
    R2018 = 33,  // AC1032
};
const char* VersionName(Version version);  // "AC1009"…

// The objects of a database by handle: open addressing over a table of
// handle and object pairs, at most half full, so many objects take one
// allocation, not one each. Handles mostly come in sequence, so a handle's
// low bits pick its slot and neighbours stay neighbours; higher bits are
// folded in. Handle 0 marks a free slot: no object has it.
class ObjectsByHandle {
public:
    // False when `handle` is taken.
    bool insert(Handle handle, DbObject* object);
    DbObject* find(Handle handle) const;
    void reserve(std::size_t count);
    std::size_t size() const { return size_; }

private:
    void rehash(std::size_t capacity);
    static std::size_t fold(Handle handle) { return handle ^ (handle >> 17) ^ (handle >> 34) ^ (handle >> 51); }
    std::vector<std::pair<Handle, DbObject*>> slots_;
    std::size_t size_ = 0;
};

// Storage for the objects a database makes itself: taken from the heap in
// large blocks and handed back all at once, so a file's many entities cost
// no heap block each to make and to free.
class ObjectArena {
public:
    ObjectArena() = default;
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    static constexpr std::size_t kAlign = 16;
    void* allocate(std::size_t size);
    bool holds(const void* at) const;

private:
    std::vector<std::pair<std::byte*, std::size_t>> blocks_;  // start and size
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Takes the object and gives it a handle: `handle` when it is not 0 (the
    // kit's error when it is taken), otherwise the next free one.
    ObjectId addObject(std::unique_ptr<DbObject> object, Handle handle = 0);
    // The same for an object made by makeObject (of this database only).
    ObjectId addObject(DbObject::Owned<DbObject> object, Handle handle = 0);
    // A new object kept in the database's own storage: cheaper to make and to
    // free than a heap object of its own when there are many (a file's
    // entities). It belongs to no database until added as any other; one
    // never added must end before the database does.
    template <class T>
    DbObject::Owned<T> makeObject()
    {
        static_assert(std::is_base_of_v<DbObject, T> && alignof(T) <= ObjectArena::kAlign);
        T* object = new (arena_.allocate(sizeof(T))) T();
        object->inArena_ = true;
        return DbObject::Owned<T>(object);
    }
    DbObject* getObject(Handle handle) const;
    ObjectId idOf(Handle handle) const { return {const_cast<Database*>(this), handle}; }
    // A handle for something that is not an object of its own (block marks).
    Handle reserveHandle() { return handseed_++; }
    Handle handseed() const { return handseed_; }
    std::size_t numObjects() const { return objects_.size(); }
    // Makes room for `count` more objects at once, so adding them grows nothing.
    void reserveObjects(std::size_t count);

    ObjectId getLayerTableId() const { return idOf(layerTable_); }
    ObjectId getLinetypeTableId() const { return idOf(linetypeTable_); }
    ObjectId getTextStyleTableId() const { return idOf(textStyleTable_); }
    ObjectId getBlockTableId() const { return idOf(blockTable_); }
    ObjectId getRegAppTableId() const { return idOf(regAppTable_); }
    ObjectId getDimStyleTableId() const { return idOf(dimStyleTable_); }
    ObjectId getViewportTableId() const { return idOf(viewportTable_); }
    ObjectId getViewTableId() const { return idOf(viewTable_); }
    ObjectId getUCSTableId() const { return idOf(ucsTable_); }
    ObjectId getNamedObjectsDictionaryId() const { return idOf(namedObjects_); }
    ObjectId getModelSpaceId() const { return idOf(modelSpace_); }
    ObjectId getPaperSpaceId() const { return idOf(paperSpace_); }
    ObjectId getLayerZeroId() const { return idOf(layerZero_); }
    ObjectId getLinetypeContinuousId() const { return idOf(continuous_); }
    ObjectId getLinetypeByLayerId() const { return idOf(byLayer_); }
    ObjectId getLinetypeByBlockId() const { return idOf(byBlock_); }
    ObjectId getTextStyleStandardId() const { return idOf(standardStyle_); }

    SymbolTable& table(TableKind kind) const;
    BlockTableRecord& modelSpace() const;

    std::int16_t getLUNITS() const { return lunits_; }
    void setLUNITS(std::int16_t units);
    double getLTSCALE() const { return ltscale_; }
    void setLTSCALE(double scale);
    MeasurementValue getMEASUREMENT() const { return measurement_; }
    void setMEASUREMENT(MeasurementValue value) { measurement_ = value; }
    // The version of the file the database was read from (R2004 when new).
    Version originalFileVersion() const { return originalVersion_; }
    void setOriginalFileVersion(Version version) { originalVersion_ = version; }

    template <class T>
    T* open(ObjectId id) const
    {
        return idOf(id.handle()).safeOpenObject<T>();
    }

private:
    friend std::unique_ptr<Database> createDatabase(bool, MeasurementValue);
    void makeDefaults();

    ObjectArena arena_;  // before objects_: it outlives them
    std::vector<DbObject::Owned<DbObject>> objects_;
    ObjectsByHandle byHandle_;
    Handle handseed_ = 1;
    Handle layerTable_ = 0, linetypeTable_ = 0, textStyleTable_ = 0, blockTable_ = 0, regAppTable_ = 0,
           dimStyleTable_ = 0, viewportTable_ = 0, viewTable_ = 0, ucsTable_ = 0, namedObjects_ = 0;
    Handle modelSpace_ = 0, paperSpace_ = 0, layerZero_ = 0, continuous_ = 0, byLayer_ = 0, byBlock_ = 0,
           standardStyle_ = 0;
    std::int16_t lunits_ = 2;
    double ltscale_ = 1;
    MeasurementValue measurement_ = MeasurementValue::English;
    Version originalVersion_ = Version::R2004;
};

// A new database with its tables, layer "0", the linetypes "ByBlock",
// "ByLayer" and "Continuous", text style "Standard", model and paper space,
// and the dictionaries and layouts the files expect.
std::unique_ptr<Database> createDatabase(bool createDefaults = true,
                                         MeasurementValue measurement = MeasurementValue::English);

template <class T>
T* ObjectId::safeOpenObject() const
{
    T* typed = dynamic_cast<T*>(safeOpenObject());
    if (!typed)
        throw Error(ErrorCode::WrongType, "handle " + std::to_string(handle_));
    return typed;
}

}  // namespace cadkit
