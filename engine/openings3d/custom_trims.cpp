#include "engine/openings3d/custom_trims.h"

#include "engine/fileformats/template_file.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/ini_files.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/model/type_data.h"
#include "engine/model/working_plane.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

uint8_t gApplyTrimAsBase;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetCustomTrimsGlobals()
{
    gApplyTrimAsBase = 0;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetCustomTrimsGlobals();
    return RegisterGlobalsReset(&ResetCustomTrimsGlobals);
}();
}  // namespace

namespace {

constexpr int32_t kCustomTrimEntry = 12;
constexpr int32_t kCustomProfileWord = 65536;
constexpr std::size_t kTrimNameLimit = 250;

// A file name that stays inside the folder it is joined to.
bool StaysInside(const std::string& name)
{
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

// A copy of the profile, unlinked, on the owner's layer, named from the
// definition's info file when it names the trim.
Objex* InstalledCopy(Objex* profile, const Objex& owner, const char* path)
{
    Objex* copy = DuplicateObject(profile, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (!copy)
        return nullptr;
    copy->prev = nullptr;
    copy->next = nullptr;
    copy->layer = owner.layer;
    const std::size_t length = std::strlen(path);
    if (length >= 5) {
        const std::string info = std::string(path, length - 4) + ".qti";
        std::array<char, kTrimNameLimit> name{};
        GetPrivateProfileString("Description", "TrimName", "", name.data(), name.size(), info.c_str());
        if (name[0] != '\0')
            SetObjectName(copy, name.data());
    }
    return copy;
}

// Swaps the new profile into a slot; the old one goes only now.
void Swap(Objex*& slot, Objex* fresh)
{
    if (slot)
        DeleteObj(slot);
    slot = fresh;
}

}  // namespace

bool GetCurrentTrimDefinitionFilePath(char* destination, std::size_t size)
{
    if (!destination || size == 0 || !CurrentDocState())
        return false;
    const std::optional<int32_t> type = gShellServices.SelectedSymEntryType();
    if (!type || *type != kCustomTrimEntry)
        return false;
    const std::optional<std::string> name = gShellServices.SelectedSymEntryObjectData();
    if (!name || !StaysInside(*name))
        return false;
    const OptionalPath folder = LocalDomainCustomTrimPath();
    if (!folder)
        return false;
    const std::string path = (std::filesystem::path(*folder) / *name).string();
    if (path.size() + 1 > kTrimPathLimit || path.size() + 1 > size)
        return false;
    std::memcpy(destination, path.c_str(), path.size() + 1);
    return true;
}

namespace {

// Reads the selected definition into a scratch layer and hands its profile,
// ready to be copied (mirrored for a crown), and the definition's path to
// `install`; the scratch layer goes on every path out.
template <typename Install>
void WithSelectedProfile(DocState& settings, Install install)
{
    Layer* scratch = CreateLayer("AttachDefLayer", 0, 0, nullptr);
    if (!scratch)
        return;
    {
        ScopedGlobal<Layer*> temp(gAttachmentTempLayer, scratch);
        std::array<char, kTrimPathLimit> path{};
        if (GetCurrentTrimDefinitionFilePath(path.data(), path.size())) {
            {
                ScopedGlobal<uint8_t> reading(gReadingAttachmentDefinition, uint8_t{1});
                TemplateFileRead(path.data());
            }
            if (Objex* profile = scratch->firstObject) {
                UnLockDetectAndSelectObject(profile, true, true, true);
                if (!gApplyTrimAsBase) {
                    // A crown hangs the other way up: mirror the profile across.
                    ScopedGlobal<int16_t> plan(settings.viewOrientation, kPlanViewOrientation);
                    FlipObject(profile, false);
                }
                install(profile, path.data());
            }
        }
    }
    DisposeLayer(scratch);
}

}  // namespace

void ReadCustomTrimFile(Objex* object, int16_t sideOne, TrimRecord* trim)
{
    DocState* settings = CurrentDocState();
    if (!object || !settings)
        return;
    WithSelectedProfile(*settings, [&](Objex* profile, const char* path) {
        if (object->type == kWallObj && trim) {
            if (Objex* copy = InstalledCopy(profile, *object, path)) {
                Swap(gApplyTrimAsBase ? trim->baseProfile : trim->topProfile, copy);
                (gApplyTrimAsBase ? trim->baseKind : trim->topKind) = kCustomProfileWord;
            }
        } else if ((object->type == kDoorObj || object->type == kWindowObj) && object->typeData) {
            auto* record = static_cast<AttachmentRecord*>(object->typeData);
            if (Objex* copy = InstalledCopy(profile, *object, path)) {
                Swap(sideOne ? record->sideOneProfile : record->sideTwoProfile, copy);
                (sideOne ? record->sideOneCustom : record->sideTwoCustom) = 1;
            }
        }
    });
}

void ApplyCustomTrimFileToEntireWallGroup(Objex* wall, TrimRecord* trim, Poinz* source)
{
    DocState* settings = CurrentDocState();
    if (!wall || !settings || !source)
        return;
    WithSelectedProfile(*settings, [&](Objex* profile, const char* path) {
        if (wall->type != kWallObj)
            return;
        const bool left = source->leftTrim == reinterpret_cast<intptr_t>(trim);
        for (Poinz* point = wall->firstPoint; point; point = point->next) {
            auto* side = reinterpret_cast<TrimRecord*>(left ? point->leftTrim : point->rightTrim);
            if (!side)
                continue;
            if (Objex* copy = InstalledCopy(profile, *wall, path)) {
                Swap(gApplyTrimAsBase ? side->baseProfile : side->topProfile, copy);
                (gApplyTrimAsBase ? side->baseKind : side->topKind) = kCustomProfileWord;
            }
        }
    });
}

void UnLockDetectAndSelectObject(Objex* object, bool unlock, bool detectable, bool select)
{
    if (!object || !CurrentDocState())
        return;
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        if (unlock)
            point->locked = 0;
        if (detectable)
            point->detectable = 1;
        if (select)
            point->selected = 1;
    }
}

void GetCustomTrimHeight(AttachmentRecord* record, int16_t side, float* height)
{
    if (!height)
        return;
    *height = 0.0f;
    if (!record)
        return;
    Objex* profile = side == 1 ? record->sideTwoProfile : record->sideOneProfile;
    if (!profile)
        return;
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    GetObject3DBounds(profile, false, &box, false);
    profile->bounds3D = box;
    *height = box.floatBack - box.floatFront;
}
