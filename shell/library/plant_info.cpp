/*
 * Reads plant records from info files and works out a plant's size from them. Built-in plants find
 * their file through a texture identifier, custom ones through their picture's path; both end in
 * ReadRecord, with different defaults. GetPlantBounds turns the record's growth rate and height
 * limit, together with the plant's age, into a height and a width. Reading and sizing do nothing
 * without a current document. InstallLibraryHooks has to run before the engine makes records
 * through its hooks.
 */
#include "shell/library/plant_info.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/ini_files.h"
#include "engine/model/library_hooks.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/texture_info.h"
#include "engine/model/transforms.h"
#include "engine/model/units.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

constexpr char kSection[] = "Description";
// What the name reader answers for a key that is not there; a name that is
// literally this text is taken as missing too.
constexpr char kNoName[] = "Done";
constexpr size_t kNameBuffer = 60;
constexpr long kLastBuiltInTexture = 14999;
constexpr float kSeedlingHeight = 12.0f;
constexpr double kWidthPerHeight = 0.85;

// Stand in for what the file leaves out. A rate of 0 gives a growth factor of 1, so a built-in
// plant without a rate never grows past the seedling height.
struct KindDefaults {
    int16_t maximumGrowthHeight;
    int32_t annualGrowthRate;
};
constexpr KindDefaults kBuiltInDefaults{24, 0};
constexpr KindDefaults kCustomDefaults{72, 20};

void ReadName(const char* key, char (&field)[64], const char* path)
{
    char text[kNameBuffer] = {};
    GetPrivateProfileString(kSection, key, kNoName, text, sizeof text, path);
    // The comparison covers the terminating zero, so "Done" is dropped but "Donegal" is kept. A
    // missing name leaves the field as it was: zeros in a new record, the earlier name when a
    // record is read again.
    if (std::memcmp(text, kNoName, sizeof kNoName) != 0) {
        std::memcpy(field, text, sizeof text);
        field[sizeof text - 1] = '\0';
    }
}

int16_t ReadShort(const char* key, int32_t defaultValue, const char* path)
{
    return static_cast<int16_t>(GetPrivateProfileInt(kSection, key, defaultValue, path));
}

void ReadRecord(PlantInfo* info, const char* path, KindDefaults defaults)
{
    ReadName("CommonName", info->commonName, path);
    ReadName("BotanicalName", info->botanicalName, path);
    info->type = ReadShort("Type", 0, path);
    info->propagation = ReadShort("Propagation", 0, path);
    info->water = ReadShort("Water", 0, path);
    info->sunLight = ReadShort("SunLight", 0, path);
    info->maximumGrowthHeight = ReadShort("MaximumGrowthHeight", 0, path);
    // A height of 0 or less counts as missing even when the file holds it. The rate's default
    // replaces only an absent key: a written 0 stays 0.
    if (info->maximumGrowthHeight <= 0)
        info->maximumGrowthHeight = defaults.maximumGrowthHeight;
    info->soilType = ReadShort("SoilType", 0, path);
    for (int zone = 0; zone < 10; ++zone) {
        const std::string key = "Zone" + std::to_string(zone + 1);
        info->zones[zone] = static_cast<uint8_t>(GetPrivateProfileInt(kSection, key.c_str(), 0, path));
    }
    info->annualGrowthRate = static_cast<float>(ReadShort("AnnualGrowthRate", defaults.annualGrowthRate, path));
}

bool HaveDocument() { return gCurDocument && CurrentDocState(); }

// The height after n years: 12 grown by the factor each year, in single
// precision. It stops once the result cannot change any more: at or above
// the cap with a factor of 1 or more, or at a fixed point (0, infinity, a
// factor of 1), so a huge age costs nothing and gives the same answer.
float GrownHeight(float factor, int32_t years, float cap)
{
    float height = kSeedlingHeight;
    if (years <= 0)
        return height;
    // The sign of a negative factor alternates; the magnitude grows alone.
    const bool negative = factor < 0.0f;
    // A rate below -100 gives a negative factor: -300 gives -2, and three years give 12 * 8 = 96,
    // then -96 for the odd count.
    const float step = std::fabs(factor);
    int32_t done = 0;
    for (; done < years; ++done) {
        // The caller takes the smaller of this result and the cap, so further growth changes
        // nothing: with a factor of 1.2 and a cap of 72, the loop ends after ten years at about
        // 74.3.
        if (!negative && step >= 1.0f && height >= cap)
            break;
        const float next = height * step;
        if (next == height)
            break;
        height = next;
    }
    if (negative && years % 2 == 1)
        height = -height;
    return height;
}

// Years of growth to whole years: (years + 0.5) truncated, kept within 32 bits.
int32_t WholeYears(float years)
{
    const double rounded = static_cast<double>(years) + 0.5;
    // NaN and values beyond the limits are dealt with before the cast, which is undefined for
    // them. 2.4 becomes 2 and 2.5 becomes 3.
    if (std::isnan(rounded))
        return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

}  // namespace

PlantInfo* CreatePlantInfo(long textureID)
{
    auto* info = new (std::nothrow) PlantInfo{};
    InitializePlantInfo(info, textureID);
    return info;
}

void InitializePlantInfo(PlantInfo* info, long textureID)
{
    if (!info || textureID < 1 || textureID > kLastBuiltInTexture || !HaveDocument())
        return;
    std::string path;
    if (!GetTextureInfoFileNameFromID(static_cast<int32_t>(textureID), path))
        return;
    ReadRecord(info, path.c_str(), kBuiltInDefaults);
}

bool UserPlantInfoPath(const char* picturePath, char* out, size_t outSize)
{
    if (!picturePath || !out)
        return false;
    std::string path = picturePath;
    if (path.size() > kMaxPlantPathLength)
        return false;
    // oak.jpg becomes oak.qti. The last three characters go whatever they are, so the rule needs
    // an extension of three; a text of three or fewer gets qti appended.
    if (path.size() <= 3)
        path += "qti";
    else
        path.replace(path.size() - 3, 3, "qti");
    Validate512Pathname(path);
    // Checked again because Validate512Pathname can alter the path; the extra byte is the
    // terminating zero. out is written only on success.
    if (path.size() > kMaxPlantPathLength || path.size() + 1 > outSize)
        return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

PlantInfo* CreateUserPlantInfo(const char* path)
{
    if (!path || std::strlen(path) > kMaxPlantPathLength)
        return nullptr;
    auto* info = new (std::nothrow) PlantInfo{};
    InitializeUserPlantInfo(info, path);
    return info;
}

void InitializeUserPlantInfo(PlantInfo* info, const char* path)
{
    if (!info || !path || !HaveDocument())
        return;
    char infoPath[kMaxPlantPathLength + 1];
    if (UserPlantInfoPath(path, infoPath, sizeof infoPath))
        ReadRecord(info, infoPath, kCustomDefaults);
}

PlantInfo* DuplicatePlantInfo(const PlantInfo* info)
{
    if (!info)
        return nullptr;
    return new (std::nothrow) PlantInfo(*info);
}

void DeletePlantInfo(PlantInfo* info) { delete info; }

void GetPlantBounds(Objex* plant, float* width, float* height, int rescale)
{
    const DocState* settings = CurrentDocState();
    if (!plant || !width || !height || !gCurDocument || !settings || plant->type != kPlantObj ||
        !plant->plantInfo)
        return;
    const PlantInfo& info = *plant->plantInfo;
    float years = plant->plantAge;
    // A fillPattern of 1 adds 4 years and 2 adds 5; 0 adds none.
    if (plant->fillPattern != 0)
        years = years + static_cast<float>(plant->fillPattern + 3);
    // A rate of 20 gives 1.2; at two years the height is 12 * 1.44 = 17.28 and, if the cap is
    // higher, the width about 14.69.
    const float factor = static_cast<float>(static_cast<double>(info.annualGrowthRate) / 100.0 + 1.0);
    const float cap = ConvertWorldToScreen(static_cast<float>(info.maximumGrowthHeight), settings, false);
    const float grown = GrownHeight(factor, WholeYears(years), cap);
    *height = cap < grown ? cap : grown;
    *width = static_cast<float>(static_cast<double>(*height) * kWidthPerHeight);
    if (!rescale)
        return;
    const Float3DRect& box = plant->bounds3D;
    const float across = box.floatRight - box.floatLeft;
    // Divided before the check: a zero width gives infinity or NaN, which the test below rejects,
    // as it does the negative width that a negative factor can give.
    const float scale = *width / across;
    // A plant of no width (or grown to none) has no size to scale from.
    if (!(across > 0.0f) || !(scale > 0.0f) || !std::isfinite(scale))
        return;
    SelectObj(plant, kSelect, 0);
    TransformRecord record;
    // Only the two plan directions are scaled. box refers to the plant's own bounds, so the centre
    // is worked out before ScaleObject runs.
    record.scale = {scale, 1.0f, scale};
    record.centre = {(box.floatLeft + box.floatRight) / 2.0f, 0.0f, (box.floatBack + box.floatFront) / 2.0f};
    ScaleObject(plant, &record);
    ReRenderObject(plant);
}

void InstallLibraryHooks()
{
    // A fill swaps the first two hooks for caching versions and later puts back what it found, so
    // this belongs before a fill, not inside one.
    gLibraryHooks.CreatePlantInfo = &CreatePlantInfo;
    gLibraryHooks.CreateUserPlantInfo = &CreateUserPlantInfo;
    gLibraryHooks.DuplicatePlantInfo = &DuplicatePlantInfo;
    gLibraryHooks.DeletePlantInfo = &DeletePlantInfo;
    gLibraryHooks.GetPlantBounds = &GetPlantBounds;
}
