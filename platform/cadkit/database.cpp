#include "platform/cadkit/database.h"

#include "platform/cadkit/entities.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <new>

#include <sys/mman.h>

namespace cadkit {

namespace {

std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return folded;
}

ObjectType RecordTypeOf(TableKind kind)
{
    switch (kind) {
    case TableKind::Layer: return ObjectType::LayerRecord;
    case TableKind::Linetype: return ObjectType::LinetypeRecord;
    case TableKind::TextStyle: return ObjectType::TextStyleRecord;
    case TableKind::Block: return ObjectType::BlockRecord;
    case TableKind::RegApp: return ObjectType::RegAppRecord;
    case TableKind::DimStyle: return ObjectType::DimStyleRecord;
    case TableKind::Viewport: return ObjectType::ViewportRecord;
    case TableKind::View: return ObjectType::ViewRecord;
    case TableKind::Ucs: return ObjectType::UcsRecord;
    }
    return ObjectType::LayerRecord;
}

}  // namespace

bool IsEntityType(ObjectType type) { return type >= ObjectType::Line; }

const char* VersionName(Version version)
{
    switch (version) {
    case Version::R12: return "AC1009";
    case Version::R14: return "AC1014";
    case Version::R2000: return "AC1015";
    case Version::R2004: return "AC1018";
    case Version::R2007: return "AC1021";
    case Version::R2010: return "AC1024";
    case Version::R2013: return "AC1027";
    case Version::R2018: return "AC1032";
    }
    return "AC1018";
}

DbObject* ObjectId::openObject() const
{
    if (!database_ || handle_ == 0)
        return nullptr;
    return database_->getObject(handle_);
}

DbObject* ObjectId::safeOpenObject() const
{
    DbObject* object = openObject();
    if (!object)
        throw Error(ErrorCode::NotFound, "handle " + std::to_string(handle_));
    return object;
}

ObjectIterator::ObjectIterator(Database* database, const std::vector<ObjectId>* ids) : database_(database), ids_(ids)
{
    skipErased();
}

void ObjectIterator::step()
{
    if (!done()) {
        ++index_;
        skipErased();
    }
}

void ObjectIterator::skipErased()
{
    while (!done()) {
        current_ = database_->getObject((*ids_)[index_].handle());
        if (current_ && !current_->isErased())
            return;
        ++index_;
    }
    current_ = nullptr;
}

Entity* ObjectIterator::entity() const
{
    // Objects stay in their database until it goes, so the one found is still there.
    return current_ && IsEntityType(current_->type()) ? static_cast<Entity*>(current_) : nullptr;
}

void SymbolTableRecord::setName(std::string newName)
{
    if (database())
        throw Error(ErrorCode::InvalidArgument, "a record's name is set before it is added");
    name = std::move(newName);
}

ObjectId SymbolTable::getAt(std::string_view name) const
{
    auto it = byName_.find(Folded(name));
    if (it == byName_.end())
        return {};
    DbObject* record = it->second.openObject();
    return record && !record->isErased() ? it->second : ObjectId{};
}

ObjectId SymbolTable::add(std::unique_ptr<SymbolTableRecord> record)
{
    if (!database())
        throw Error(ErrorCode::InvalidArgument, "table outside a database");
    if (!record || record->type() != RecordTypeOf(kind_))
        throw Error(ErrorCode::WrongType, "record of another table");
    if (record->name.empty())
        throw Error(ErrorCode::InvalidArgument, "record without a name");
    std::string key = Folded(record->name);
    if (!getAt(key).isNull())
        throw Error(ErrorCode::InvalidArgument, "duplicate record name \"" + record->name + "\"");
    Database& db = *database();
    if (auto* layer = dynamic_cast<LayerTableRecord*>(record.get()); layer && layer->linetypeId.isNull())
        layer->linetypeId = db.getLinetypeContinuousId();
    if (auto* block = dynamic_cast<BlockTableRecord*>(record.get())) {
        block->blockBeginHandle = db.reserveHandle();
        block->blockEndHandle = db.reserveHandle();
    }
    record->setOwnerId(objectId());
    ObjectId id = db.addObject(std::move(record));
    records_.push_back(id);
    byName_[key] = id;
    return id;
}

ObjectIterator SymbolTable::newIterator() const { return ObjectIterator(database(), &records_); }

void LinetypeTableRecord::setNumDashes(int count)
{
    if (count < 0 || count > 12)
        throw Error(ErrorCode::InvalidArgument, "dash count out of 0 to 12");
    dashes.resize(static_cast<std::size_t>(count), 0.0);
}

void LinetypeTableRecord::setDashLengthAt(int index, double length)
{
    if (index < 0 || index >= numDashes())
        throw Error(ErrorCode::InvalidArgument, "dash index out of range");
    dashes[static_cast<std::size_t>(index)] = length;
}

double LinetypeTableRecord::dashLengthAt(int index) const
{
    if (index < 0 || index >= numDashes())
        throw Error(ErrorCode::InvalidArgument, "dash index out of range");
    return dashes[static_cast<std::size_t>(index)];
}

ObjectId BlockTableRecord::appendEntity(std::unique_ptr<Entity> entity)
{
    return appendEntity(DbObject::Owned<Entity>(entity.release()));
}

ObjectId BlockTableRecord::appendEntity(DbObject::Owned<Entity> entity)
{
    if (!database())
        throw Error(ErrorCode::InvalidArgument, "block outside a database");
    if (!entity)
        throw Error(ErrorCode::InvalidArgument, "no entity");
    Database& db = *database();
    if (entity->layer.isNull())
        entity->layer = db.getLayerZeroId();
    if (entity->linetype.isNull())
        entity->linetype = db.getLinetypeByLayerId();
    // By type, not by cast: a cast per entity is a good share of reading a large file.
    const ObjectType type = entity->type();
    if (auto* text = type == ObjectType::Text ? static_cast<Text*>(entity.get()) : nullptr;
        text && text->styleId.isNull())
        text->styleId = db.getTextStyleStandardId();
    if (auto* mtext = type == ObjectType::MText ? static_cast<MText*>(entity.get()) : nullptr;
        mtext && mtext->styleId.isNull())
        mtext->styleId = db.getTextStyleStandardId();
    entity->setOwnerId(objectId());
    ObjectId id = db.addObject(std::move(entity));
    entities.push_back(id);
    return id;
}

ObjectIterator BlockTableRecord::newIterator() const { return ObjectIterator(database(), &entities); }

bool BlockTableRecord::worldDraw(WorldDraw& wd) const
{
    for (ObjectIterator it = newIterator(); !it.done(); it.step())
        if (Entity* entity = it.entity())
            entity->worldDraw(wd);
    return true;
}

bool BlockTableRecord::isLayout() const
{
    return database() && (objectId() == database()->getModelSpaceId() || objectId() == database()->getPaperSpaceId());
}

ObjectId Dictionary::getAt(std::string_view name) const
{
    for (const auto& [key, id] : entries)
        if (Folded(key) == Folded(name))
            return id;
    return {};
}

void Dictionary::setAt(std::string name, ObjectId id)
{
    for (auto& [key, value] : entries)
        if (Folded(key) == Folded(name)) {
            value = id;
            return;
        }
    entries.emplace_back(std::move(name), id);
}

Database::Database() = default;
bool ObjectsByHandle::insert(Handle handle, DbObject* object)
{
    if (2 * (size_ + 1) > slots_.size())
        rehash(std::max<std::size_t>(16, 2 * slots_.size()));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = fold(handle) & mask;; i = (i + 1) & mask) {
        if (slots_[i].first == handle)
            return false;
        if (slots_[i].first == 0) {
            slots_[i] = {handle, object};
            ++size_;
            return true;
        }
    }
}

DbObject* ObjectsByHandle::find(Handle handle) const
{
    if (slots_.empty() || handle == 0)
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = fold(handle) & mask;; i = (i + 1) & mask) {
        if (slots_[i].first == handle)
            return slots_[i].second;
        if (slots_[i].first == 0)
            return nullptr;
    }
}

void ObjectsByHandle::reserve(std::size_t count)
{
    std::size_t capacity = std::max<std::size_t>(16, slots_.size());
    while (capacity < 2 * count)
        capacity *= 2;
    if (capacity > slots_.size())
        rehash(capacity);
}

void ObjectsByHandle::rehash(std::size_t capacity)
{
    std::vector<std::pair<Handle, DbObject*>> old(capacity);
    old.swap(slots_);
    size_ = 0;
    for (const auto& [handle, object] : old)
        if (handle != 0)
            insert(handle, object);
}

void DbObject::Disposer::operator()(DbObject* object) const
{
    if (object->inArena_)
        object->~DbObject();
    else
        delete object;
}

ObjectArena::~ObjectArena()
{
    for (const auto& [start, size] : blocks_)
        std::free(start);
}

void* ObjectArena::allocate(std::size_t size)
{
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (size > left_) {
        // Blocks grow with the database from 16 KiB; from 2 MiB on they are
        // huge-page aligned and ask the system for huge pages, as faulting
        // in a large drawing 4 KiB at a time costs about as much as reading it.
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        std::size_t block = blocks_.empty() ? std::size_t{16} << 10 : std::min(2 * blocks_.back().second, kHuge);
        block = std::max(block, size);
        const std::size_t align = block >= kHuge ? kHuge : kAlign;
        block = (block + align - 1) & ~(align - 1);
        auto* start = static_cast<std::byte*>(std::aligned_alloc(align, block));
        if (!start)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        if (align == kHuge)
            ::madvise(start, block, MADV_HUGEPAGE);
#endif
        blocks_.emplace_back(start, block);
        next_ = start;
        left_ = block;
    }
    void* at = next_;
    next_ += size;
    left_ -= size;
    return at;
}

bool ObjectArena::holds(const void* at) const
{
    const auto* byte = static_cast<const std::byte*>(at);
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
        if (std::less_equal<>()(it->first, byte) && std::less<>()(byte, it->first + it->second))
            return true;
    return false;
}

Database::~Database() = default;

ObjectId Database::addObject(std::unique_ptr<DbObject> object, Handle handle)
{
    return addObject(DbObject::Owned<DbObject>(object.release()), handle);
}

ObjectId Database::addObject(DbObject::Owned<DbObject> object, Handle handle)
{
    if (!object)
        throw Error(ErrorCode::InvalidArgument, "no object");
    if (object->database_)
        throw Error(ErrorCode::InvalidArgument, "object already in a database");
    // Its bytes go when the database that made it goes.
    if (object->inArena_ && !arena_.holds(object.get()))
        throw Error(ErrorCode::InvalidArgument, "object made by another database");
    if (handle == 0)
        handle = handseed_;
    if (!byHandle_.insert(handle, object.get()))
        throw Error(ErrorCode::InvalidArgument, "handle " + std::to_string(handle) + " taken");
    handseed_ = std::max(handseed_, handle + 1);
    object->database_ = this;
    object->handle_ = handle;
    objects_.push_back(std::move(object));
    return {this, handle};
}

void Database::reserveObjects(std::size_t count)
{
    objects_.reserve(objects_.size() + count);
    byHandle_.reserve(byHandle_.size() + count);
}

DbObject* Database::getObject(Handle handle) const
{
    return byHandle_.find(handle);
}

SymbolTable& Database::table(TableKind kind) const
{
    Handle h = 0;
    switch (kind) {
    case TableKind::Layer: h = layerTable_; break;
    case TableKind::Linetype: h = linetypeTable_; break;
    case TableKind::TextStyle: h = textStyleTable_; break;
    case TableKind::Block: h = blockTable_; break;
    case TableKind::RegApp: h = regAppTable_; break;
    case TableKind::DimStyle: h = dimStyleTable_; break;
    case TableKind::Viewport: h = viewportTable_; break;
    case TableKind::View: h = viewTable_; break;
    case TableKind::Ucs: h = ucsTable_; break;
    }
    return *idOf(h).safeOpenObject<SymbolTable>();
}

BlockTableRecord& Database::modelSpace() const { return *getModelSpaceId().safeOpenObject<BlockTableRecord>(); }

void Database::setLUNITS(std::int16_t units)
{
    if (units < 1 || units > 5)
        throw Error(ErrorCode::InvalidArgument, "linear units out of 1 to 5");
    lunits_ = units;
}

void Database::setLTSCALE(double scale)
{
    if (!(scale > 0))
        throw Error(ErrorCode::InvalidArgument, "linetype scale must be positive");
    ltscale_ = scale;
}

namespace {

template <class Record>
ObjectId AddNamed(SymbolTable& table, const std::string& name)
{
    auto record = std::make_unique<Record>();
    record->name = name;
    return table.add(std::move(record));
}

ObjectId AddDictionary(Database& db, Dictionary& parent, const std::string& name)
{
    auto dict = std::make_unique<Dictionary>();
    dict->setOwnerId(parent.objectId());
    ObjectId id = db.addObject(std::move(dict));
    parent.setAt(name, id);
    return id;
}

}  // namespace

void Database::makeDefaults()
{
    auto addTable = [&](TableKind kind) {
        auto table = std::make_unique<SymbolTable>(kind);
        return addObject(std::move(table)).handle();
    };
    // The order of the tables in the files.
    viewportTable_ = addTable(TableKind::Viewport);
    linetypeTable_ = addTable(TableKind::Linetype);
    layerTable_ = addTable(TableKind::Layer);
    textStyleTable_ = addTable(TableKind::TextStyle);
    viewTable_ = addTable(TableKind::View);
    ucsTable_ = addTable(TableKind::Ucs);
    regAppTable_ = addTable(TableKind::RegApp);
    dimStyleTable_ = addTable(TableKind::DimStyle);
    blockTable_ = addTable(TableKind::Block);

    auto root = std::make_unique<Dictionary>();
    Dictionary& named = *root;
    namedObjects_ = addObject(std::move(root)).handle();

    byBlock_ = AddNamed<LinetypeTableRecord>(table(TableKind::Linetype), "ByBlock").handle();
    byLayer_ = AddNamed<LinetypeTableRecord>(table(TableKind::Linetype), "ByLayer").handle();
    continuous_ = AddNamed<LinetypeTableRecord>(table(TableKind::Linetype), "Continuous").handle();
    getLinetypeContinuousId().safeOpenObject<LinetypeTableRecord>()->comments = "Solid line";
    layerZero_ = AddNamed<LayerTableRecord>(table(TableKind::Layer), "0").handle();
    standardStyle_ = AddNamed<TextStyleTableRecord>(table(TableKind::TextStyle), "Standard").handle();
    AddNamed<RegAppTableRecord>(table(TableKind::RegApp), "ACAD");
    AddNamed<DimStyleTableRecord>(table(TableKind::DimStyle), "Standard");
    AddNamed<ViewportTableRecord>(table(TableKind::Viewport), "*Active");
    modelSpace_ = AddNamed<BlockTableRecord>(table(TableKind::Block), "*Model_Space").handle();
    paperSpace_ = AddNamed<BlockTableRecord>(table(TableKind::Block), "*Paper_Space").handle();

    AddDictionary(*this, named, "ACAD_GROUP");
    ObjectId layouts = AddDictionary(*this, named, "ACAD_LAYOUT");
    AddDictionary(*this, named, "ACAD_MLINESTYLE");
    ObjectId plotStyles = AddDictionary(*this, named, "ACAD_PLOTSTYLENAME");
    auto normal = std::make_unique<PlaceHolder>();
    normal->setOwnerId(plotStyles);
    ObjectId normalId = addObject(std::move(normal));
    auto* plotDict = plotStyles.safeOpenObject<Dictionary>();
    plotDict->setAt("Normal", normalId);
    plotDict->defaultId = normalId;

    auto addLayout = [&](const char* name, std::int16_t tab, Handle block) {
        auto layout = std::make_unique<Layout>();
        layout->name = name;
        layout->tabOrder = tab;
        layout->blockRecordId = idOf(block);
        layout->setOwnerId(layouts);
        ObjectId id = addObject(std::move(layout));
        layouts.safeOpenObject<Dictionary>()->setAt(name, id);
        idOf(block).safeOpenObject<BlockTableRecord>()->layoutId = id;
    };
    addLayout("Model", 0, modelSpace_);
    addLayout("Layout1", 1, paperSpace_);
}

std::unique_ptr<Database> createDatabase(bool createDefaults, MeasurementValue measurement)
{
    auto db = std::make_unique<Database>();
    db->setMEASUREMENT(measurement);
    if (createDefaults)
        db->makeDefaults();
    return db;
}

}  // namespace cadkit
