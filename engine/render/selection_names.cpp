#include "engine/render/selection_names.h"

#include <GL/gl.h>

#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t kFirstHandle = 2;

struct Table {
    std::vector<PlaneObject*> objects;
    std::unordered_map<const PlaneObject*, uint32_t> handles;
};

Table& Names()
{
    static Table table;
    return table;
}

}  // namespace

uint32_t SelectionNameFor(PlaneObject* object)
{
    Table& table = Names();
    const auto [it, added] =
        table.handles.try_emplace(object, static_cast<uint32_t>(table.objects.size()) + kFirstHandle);
    if (added)
        table.objects.push_back(object);
    return it->second;
}

PlaneObject* PlaneObjectForSelectionName(uint32_t name)
{
    const Table& table = Names();
    if (name < kFirstHandle || name - kFirstHandle >= table.objects.size())
        return nullptr;
    return table.objects[name - kFirstHandle];
}

void ClearSelectionNames()
{
    Table& table = Names();
    table.objects.clear();
    table.handles.clear();
}

void LoadSelectionName(PlaneObject* object)
{
    glLoadName(SelectionNameFor(object));
}
