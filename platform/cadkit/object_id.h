#pragma once
// An object of a drawing database is named by its handle, a number unique in
// its database and kept by the binary and text files alike.

#include <cstdint>

namespace cadkit {

class Database;
class DbObject;

using Handle = std::uint64_t;

class ObjectId {
public:
    ObjectId() = default;
    ObjectId(Database* database, Handle handle) : database_(database), handle_(handle) {}

    bool isNull() const { return handle_ == 0; }
    Handle handle() const { return handle_; }
    Database* database() const { return database_; }

    // The object, or the kit's error when the id is null or names nothing.
    DbObject* safeOpenObject() const;
    // The object as T; the kit's error also when it is of another kind.
    template <class T>
    T* safeOpenObject() const;
    // The object, or null.
    DbObject* openObject() const;

    friend bool operator==(const ObjectId& a, const ObjectId& b) { return a.handle_ == b.handle_; }

private:
    Database* database_ = nullptr;
    Handle handle_ = 0;
};

}  // namespace cadkit
