/*
 * Turns texture identifiers into picture and info file paths, looks for files whose stored path
 * does not match, and derives texture scales from the sizes in the info files. Built-in
 * identifiers get their paths from a table of ranges, custom ones from a stored path.
 * TextureScaleRuleOf takes an identifier through the palette, the size loaders and the current
 * units to a rule, which Apply then turns into u and v scales. The loaders and the scale rule
 * resolve palette identifiers themselves, while the path functions take the identifier as given.
 * Sizes of built-in textures stay cached between calls; those of custom ones are read each time.
 */
#include "engine/model/texture_info.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/ini_files.h"
#include "engine/model/support_folders.h"
#include "engine/model/units.h"
#include "platform/files.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace {

// Identifiers from 1 to this one count as built in even where no range holds them: 3 passes
// IsBuiltInTexture but has no picture name.
constexpr int32_t kLastBuiltInTexture = 14999;

// Both ends are inclusive. The ranges do not overlap, so the search can stop at its first match; a
// new range has to keep that.
struct TextureRange {
    int32_t first;
    int32_t last;
    const char* folder;
    const char* prefix;
};

// The file of identifier i in a range is folder/prefix<i - first + 1>.QTX; the
// same names recur in several ranges.
constexpr TextureRange kTextureRanges[] = {
    {1, 1, "SKY", "SKY"},
    {2, 2, "GROUND", "GROUND"},
    {4, 4, "WOOD", "WOOD"},
    {300, 326, "SHRUBS", "SHRUB"},
    {400, 425, "ANNUALS", "ANNUAL"},
    {500, 551, "TREES", "TREE"},
    {800, 822, "BLOCK", "BLOCK"},
    {850, 915, "BRICK", "BRICK"},
    {950, 955, "CONCRETE", "CONCRE"},
    {1000, 1040, "FABRICS", "FABRIC"},
    {1100, 1129, "FILLS", "FILL"},
    {1150, 1170, "GROUND", "GROUND"},
    {1200, 1215, "PAVERS", "PAVER"},
    {1250, 1285, "ROOFING", "ROOF"},
    {1300, 1347, "SIDING", "SIDING"},
    {1350, 1391, "STONE", "STONE"},
    {1400, 1408, "STUCCO", "STUCCO"},
    {1450, 1481, "TILE", "TILE"},
    {1500, 1519, "WOOD", "WOOD"},
    {1525, 1542, "DECK", "DECK"},
    {1550, 1551, "SKY", "SKY"},
    {1600, 1630, "WALLCVRS", "COVER"},
    {1700, 1834, "FABRICS", "FABRIC"},
    {1900, 1955, "CARPET", "CARPET"},
    {2000, 2014, "GRAVEL", "GRAVEL"},
    {2050, 2151, "TILE", "TILE"},
    {2200, 2247, "WOOD", "WOOD"},
    {2300, 2344, "DECK", "DECK"},
    {3000, 3230, "SHRUBS", "SHRUB"},
    {3300, 3371, "ANNUALS", "ANNUAL"},
    {3400, 3550, "TREES", "TREE"},
    {3600, 3609, "BULBS", "BULB"},
    {3650, 3659, "CACTI", "CACTI"},
    {3700, 3733, "GROUNDCOVER", "GRDCVR"},
    {3750, 3759, "HEDGES", "HEDGE"},
    {3800, 3809, "GRASSES", "ORNAM"},
    {3850, 3952, "PERENNIALS", "PEREN"},
    {4000, 4034, "TROPICALS", "TROP"},
    {4050, 4066, "WILDFLOWERS", "WILDF"},
    {5000, 5681, "SHRUBS", "SHRUB"},
    {6000, 6213, "ANNUALS", "ANNUAL"},
    {7000, 7460, "TREES", "TREE"},
    {7461, 7474, "TREES", "VELMOR"},
    {8000, 8082, "BULBS", "BULB"},
    {9000, 9085, "CACTI", "CACTI"},
    {10000, 10055, "HEDGES", "HEDGE"},
    {11000, 11098, "GRASSES", "ORNAM"},
    {12000, 12504, "PERENNIALS", "PEREN"},
    {13000, 13022, "EDIBLES", "EDIBLES"},
    {14000, 14005, "LIGHT", "LIGHT"},
};

constexpr int32_t kFirstWirePlant = 14060;
// The order is part of the numbering: identifier 14060 + i takes entry i, so 14062 is
// WireAnnual.qtx. GetWireFramePlantTextureIDNameFromID returns these identifiers as plain numbers,
// so an entry inserted in the middle would shift its results to the wrong plant.
constexpr const char* kWirePlantNames[] = {
    "WireTree.qtx",      "WireShrub.qtx",       "WireAnnual.qtx",  "WireBulb.qtx",
    "WireCacti.qtx",     "WireGroundCover.qtx", "WireHedge.qtx",   "WireGrasses.qtx",
    "WirePerennial.qtx", "WireTropical.qtx",    "WireWildFlower.qtx", "WireEdible.qtx",
};
constexpr int32_t kLastWirePlant = kFirstWirePlant + static_cast<int32_t>(std::size(kWirePlantNames)) - 1;

bool IsBuiltInTexture(int32_t textureID) { return textureID >= 1 && textureID <= kLastBuiltInTexture; }

std::string CustomTextureInfoPath(int32_t textureID)
{
    // The result of the call is dropped, so a failure shows only in the path: empty for an
    // identifier below the custom ones or without a folder, and just the folder and a slash when
    // no path is stored.
    std::string path;
    GetCustomTextureInfoFileNameFromID(textureID, path);
    return path;
}

}  // namespace

// Being constinit, both objects are ready before any dynamic initialisation runs.
// HostGetTextureInfoFileNameFromID asks for the picture name through the first of them, not
// through the Host function, so the info path follows whatever is installed there.
constinit Replaceable<bool(int32_t, std::string&)> GetTextureFileNameFromID(&HostGetTextureFileNameFromID);
constinit Replaceable<bool(int32_t, std::string&)> GetTextureInfoFileNameFromID(&HostGetTextureInfoFileNameFromID);

// Gives a name relative to the texture folder, such as TREES/TREE11.QTX for 7010 (7010 - 7000 + 1
// = 11). False means only that the identifier is not built in.
bool HostGetTextureFileNameFromID(int32_t textureID, std::string& name)
{
    if (!IsBuiltInTexture(textureID))
        return false;
    if (textureID >= kFirstWirePlant && textureID <= kLastWirePlant) {
        name = std::string("WIREPLANTS/") + kWirePlantNames[textureID - kFirstWirePlant];
        return true;
    }
    // Cleared first so that an identifier in a gap between the ranges yields an empty name and not
    // the caller's old text. The result is still true, so callers have to test the name as well.
    name.clear();
    for (const TextureRange& range : kTextureRanges) {
        if (textureID >= range.first && textureID <= range.last) {
            name = std::string(range.folder) + "/" + range.prefix + std::to_string(textureID - range.first + 1) + ".QTX";
            break;
        }
    }
    return true;
}

// True means the identifier is built in, not that an info file exists: the path is empty when
// there is no folder, and ends at the folder's slash when the texture has no upper-case picture
// name.
bool HostGetTextureInfoFileNameFromID(int32_t textureID, std::string& path)
{
    if (!IsBuiltInTexture(textureID))
        return false;
    // Picture names repeat between ranges, and the folder keeps some of them apart: 300 and 3000
    // are both SHRUBS/SHRUB1, but only 3000 looks in the shared folder.
    const bool shared = textureID >= 3000 && textureID <= 13023;
    const OptionalPath folder = shared ? LocalDomainUserSharedTexturePath() : LocalDomainTexturePath();
    if (!folder) {
        path.clear();
        return true;
    }
    std::string name;
    GetTextureFileNameFromID(textureID, name);
    // Only the upper-case picture names have info files; the wire-frame plants have none.
    constexpr std::string_view kPicture = ".QTX";
    if (name.size() > kPicture.size() && name.ends_with(kPicture))
        name.replace(name.size() - kPicture.size(), kPicture.size(), ".QTI");
    else
        name.clear();
    path = *folder + "/" + name;
    return true;
}

// Unlike the built-in lookup, this returns false when the folder is missing. When no path is
// stored it also returns false, but `path` already holds the folder and a slash by then.
bool GetCustomTextureInfoFileNameFromID(int32_t textureID, std::string& path)
{
    if (textureID < kFirstCustomTextureID)
        return false;
    const OptionalPath folder = LocalDomainCustomTexturePath();
    if (!folder) {
        path.clear();
        return false;
    }
    path = *folder + "/";
    const char* stored = GetCustomTextureIDPath(textureID);
    if (!stored)
        return false;
    const std::size_t length = std::strlen(stored);
    // Swaps the last three characters for QTI, assuming a three-letter extension: oak.qtx becomes
    // oak.QTI. A stored path shorter than three characters is dropped whole, which also keeps the
    // subtraction from wrapping round.
    path.append(stored, length >= 3 ? length - 3 : 0);
    path += "QTI";
    return true;
}

// Tries the path itself without regard to case, then its bare file name within the content folder.
// A Windows path skips the first step, as its folders mean nothing here, but its name is still
// searched for. If nothing is found, `path` stays as it was.
void Validate512Pathname(std::string& path)
{
    if (!IsWin32Path(path)) {
        if (const std::optional<std::filesystem::path> found = FindPathNoCase(path)) {
            path = found->string();
            return;
        }
    }
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return;
    const OptionalPath content = LocalDomainContentPath();
    if (!content)
        return;
    if (const std::optional<std::filesystem::path> found = FindFileNoCase(*content, name))
        path = found->string();
}

// Maps a plant texture to the wire-frame picture of its kind: 5001 gives 14061, WireShrub.qtx. The
// ranges repeat those of kTextureRanges and have to change along with them. Identifiers that are
// not built in give 0.
int32_t GetWireFramePlantTextureIDNameFromID(int32_t textureID)
{
    struct Family {
        int32_t first;
        int32_t last;
        int32_t wireID;
    };
    static constexpr Family kFamilies[] = {
        {300, 326, 14061},     {3000, 3230, 14061},   {5000, 5681, 14061},
        {400, 425, 14062},     {3300, 3371, 14062},   {6000, 6213, 14062},
        {3600, 3609, 14063},   {8000, 8082, 14063},
        {3650, 3659, 14064},   {9000, 9085, 14064},
        {3700, 3733, 14065},
        {3750, 3759, 14066},   {10000, 10055, 14066},
        {3800, 3809, 14067},   {11000, 11098, 14067},
        {3850, 3952, 14068},   {12000, 12504, 14068},
        {4000, 4034, 14069},
        {4050, 4066, 14070},
        {13000, 13022, 14071},
    };
    if (!IsBuiltInTexture(textureID))
        return 0;
    for (const Family& family : kFamilies)
        if (textureID >= family.first && textureID <= family.last)
            return family.wireID;
    // Trees are not listed because they share this fallback, WireTree.qtx, with every other
    // built-in identifier outside the families, such as a brick.
    return kFirstWirePlant;
}

// Returns a pointer into `path`, not a copy, so it lasts only as long as that buffer stays
// unchanged. Both kinds of slash separate. A path that ends in one gives an empty string, while a
// null or empty path gives null, so callers check for both.
const char* SetPathPtrToFilename(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    return name;
}

std::optional<std::string> MissingTexturePlaceholderPath()
{
    const OptionalPath folder = LocalDomainCustomTexturePath();
    if (!folder)
        return std::nullopt;
    if (const std::optional<std::filesystem::path> found = FindFileNoCase(*folder, "NA.QTX"))
        return found->string();
    return std::nullopt;
}

// Returns 1 only when the wanted file was found, with `path` set to its real spelling. A
// placeholder still returns 0, although `path` has changed, so the caller can tell a substitute
// from the texture itself.
int32_t VerifyOrFindFile(std::string& path, bool searchContent, bool usePlaceholder)
{
    if (!path.empty() && !IsWin32Path(path)) {
        if (const std::optional<std::filesystem::path> found = FindPathNoCase(path)) {
            path = found->string();
            return 1;
        }
    }
    if (searchContent) {
        const char* name = SetPathPtrToFilename(path.c_str());
        const OptionalPath content = LocalDomainContentPath();
        if (name && *name && content) {
            if (const std::optional<std::filesystem::path> found = FindFileNoCase(*content, name)) {
                path = found->string();
                return 1;
            }
        }
        // The content search ends here whatever its outcome, so `usePlaceholder` has an effect
        // only when `searchContent` is false.
        return 0;
    }
    if (usePlaceholder) {
        if (const std::optional<std::string> placeholder = MissingTexturePlaceholderPath())
            path = *placeholder;
        else if (const OptionalPath folder = LocalDomainCustomTexturePath())
            path = *folder + "/NA.QTX";
    }
    return 0;
}

// Leaves `width` and `height` untouched for an identifier that is not built in, so callers set
// them beforehand.
void LoadTextureWH(int32_t textureID, int32_t& width, int32_t& height)
{
    textureID = ResolvePaletteTextureID(textureID);
    if (!IsBuiltInTexture(textureID))
        return;
    // The built-in textures' info files are library content that does not
    // change while the program runs, and finding their folder and the file
    // without regard to case takes several file system calls: every textured
    // surface of a scene build asks, so each size is read once for the
    // support root in force.
    struct Size {
        int32_t width;
        int32_t height;
    };
    static std::unordered_map<int32_t, Size> sizes;
    static std::string sizesRoot;
    const char* root = std::getenv(kSupportRootVariable);
    // An unset variable counts the same as an empty one. A changed root empties the whole cache,
    // since the same identifier may then lead to another info file.
    if (sizesRoot != (root ? root : "")) {
        sizes.clear();
        sizesRoot = root ? root : "";
    }
    auto found = sizes.find(textureID);
    if (found == sizes.end()) {
        std::string info;
        GetTextureInfoFileNameFromID(textureID, info);
        // A missing file or entry gives 100, and that default is cached too: an info file added
        // later is not noticed until the support root changes.
        const Size size{GetPrivateProfileInt("Size", "Width", 100, info.c_str()),
                        GetPrivateProfileInt("Size", "Height", 100, info.c_str())};
        found = sizes.emplace(textureID, size).first;
    }
    width = found->second.width;
    height = found->second.height;
}

// Custom sizes fall back to 12 where built-in ones fall back to 100. An identifier below the
// custom ones leaves both values untouched.
void LoadCustomTextureWH(int32_t textureID, int32_t& width, int32_t& height)
{
    textureID = ResolvePaletteTextureID(textureID);
    if (textureID < kFirstCustomTextureID)
        return;
    width = 100;
    height = 100;
    std::string info = CustomTextureInfoPath(textureID);
    Validate512Pathname(info);
    width = GetPrivateProfileInt("Size", "Width", 12, info.c_str());
    height = GetPrivateProfileInt("Size", "Height", 12, info.c_str());
}

// Any non-zero Alpha entry becomes 1 and a missing one 0, whereas a texture that is not custom
// always gives 1.
int32_t LoadCustomTextureAlpha(int32_t textureID)
{
    textureID = ResolvePaletteTextureID(textureID);
    if (textureID < kFirstCustomTextureID)
        return 1;
    const std::string info = CustomTextureInfoPath(textureID);
    return GetPrivateProfileInt("Opacity", "Alpha", 0, info.c_str()) != 0 ? 1 : 0;
}

// A zero divisor stands for an unknown size and selects the default, which also avoids dividing by
// zero. With divisors 24 and -24, a face 48 wide and 96 high gets scales 2 and -4.
void TextureScaleRule::Apply(float width, float height, float& uScale, float& vScale) const
{
    uScale = uDivisor != 0.0f ? width / uDivisor : uDefault;
    vScale = vDivisor != 0.0f ? height / vDivisor : vDefault;
}

// Everything that does not depend on the face is worked out here, so one rule can serve many faces
// through Apply. It holds the document's units as they were at this call, so a change of units
// needs a new rule.
TextureScaleRule TextureScaleRuleOf(int32_t textureID)
{
    TextureScaleRule rule;
    textureID = ResolvePaletteTextureID(textureID);
    const DocState* settings = CurrentDocState();
    if (IsBuiltInTexture(textureID)) {
        if (!settings)
            return rule;
        int32_t realWidth = 0;
        int32_t realHeight = 0;
        LoadTextureWH(textureID, realWidth, realHeight);
        // A built-in texture keeps the defaults only when both sizes are -1; a custom one, below,
        // decides for each axis on its own.
        if (realWidth == -1 && realHeight == -1)
            return rule;
        rule.uDivisor = ConvertWorldToScreen(static_cast<float>(realWidth), settings, false);
        rule.vDivisor = -ConvertWorldToScreen(static_cast<float>(realHeight), settings, false);
    } else if (textureID >= kFirstCustomTextureID && gCurDocument) {
        // Set before the settings are checked, so a custom texture without settings or without a
        // height still gets a negative v scale, the same sign the negated divisor gives.
        rule.vDefault = -1.0f;
        if (!settings)
            return rule;
        int32_t realWidth = 0;
        int32_t realHeight = 0;
        LoadCustomTextureWH(textureID, realWidth, realHeight);
        if (realWidth != -1)
            rule.uDivisor = ConvertWorldToScreen(static_cast<float>(realWidth), settings, false);
        if (realHeight != -1)
            rule.vDivisor = -ConvertWorldToScreen(static_cast<float>(realHeight), settings, false);
    }
    return rule;
}

void ComputeTextureScale(int32_t textureID, float width, float height, float& uScale, float& vScale)
{
    TextureScaleRuleOf(textureID).Apply(width, height, uScale, vScale);
}
