/*
 * Moves the document settings, the saved views and the palettes between the current document and
 * the exchange byte stream. Settings and views are each described once, by a template that names
 * the fields in stream order, and the writer or reader object passed in sets the direction.
 * Palettes have separate write and read code, framed by long tags. Reads advance one shared
 * stream, so settings come first, then views, then palettes, and failures collect in a damage flag
 * that the section readers turn into their result. Which rows exist depends on sWriteVersion or
 * sInputVersion.
 */
#include "engine/fileformats/exchange_settings.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_textures.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/palettes.h"
#include "engine/model/render_flags.h"
#include "engine/model/text_font.h"

#include <cmath>
#include <cstring>

namespace {

// The settings rows are written and read by one description of the section,
// walked with a writer or a reader, so that the two directions cannot drift
// apart.

class SettingsWriter {
public:
    void Byte(uint8_t& v) { WriteSome(&v, 1); }
    void Short(int16_t& v) { WriteStdShort(v); }
    void UShort(uint16_t& v) { WriteStdUShort(v); }
    void Long(int32_t& v) { WriteStdLong(v); }
    void ULong(uint32_t& v) { WriteStdULong(v); }
    void Float(float& v) { WriteStdFloat(v); }
    void Color(RGBColor& c) { WriteExchangeColor(c); }
    void Scale(ShortPoint& s) { WriteExchangeScale(s); }
    // strnlen stops at the field's size, so a text that fills its field without a closing zero is
    // not read past the end.
    void Text(char* field, std::size_t size) { WriteExchangeText(std::string_view(field, strnlen(field, size))); }
    void Texture(int32_t& id) { WriteExchangeTexture(id); }
    void ShortTexture(int16_t& id) { WriteExchangeTexture(id); }
    // A surface whose texture is a palette reference carries the entry's colour
    // and scale, also in the document.
    void Surface(int32_t id, RGBColor& colour, ShortPoint& scale) { RefreshPaletteSurface(id, &colour, &scale); }
    void PenWidth(int16_t& v) { WriteStdFloat(static_cast<float>(v)); }
    void ColorTableEntry(int32_t& v)
    {
        // Lowest byte first, each as a short of its own: 0x00332211 travels as 0x11, 0x22, 0x33.
        // The top byte is not sent.
        for (int shift : {0, 8, 16})
            WriteStdShort(static_cast<int16_t>((uint32_t(v) >> shift) & 0xFF));
    }
    void Font(LOGFONT& f)
    {
        // The sign is flipped on the way out and again in SettingsReader, so a height of -12
        // travels as 12 and comes back as -12.
        WriteStdLong(-f.lfHeight);
        WriteStdLong(f.lfWeight);
        WriteSome(&f.lfItalic, 1);
        WriteSome(&f.lfUnderline, 1);
        Text(f.lfFaceName, sizeof f.lfFaceName);
    }
};

// Each method has to take from the stream exactly what its namesake in SettingsWriter puts there,
// or the rows after it shift.
class SettingsReader {
public:
    void Byte(uint8_t& v) { ReadSome(&v, 1); }
    void Short(int16_t& v) { ReadStdShort(&v); }
    void UShort(uint16_t& v) { ReadStdUShort(&v); }
    void Long(int32_t& v) { ReadStdLong(&v); }
    void ULong(uint32_t& v) { ReadStdULong(&v); }
    void Float(float& v) { ReadStdFloat(&v); }
    void Color(RGBColor& c) { ReadExchangeColor(&c); }
    void Scale(ShortPoint& s) { ReadExchangeScale(&s); }
    void Text(char* field, std::size_t size) { ReadExchangeText(field, size); }
    void Texture(int32_t& id) { id = ReadExchangeTexture(); }
    void ShortTexture(int16_t& id)
    {
        // The field is 16 bits wide; an identifier that does not fit means none.
        const int32_t read = ReadExchangeTexture();
        id = (read >= INT16_MIN && read <= INT16_MAX) ? static_cast<int16_t>(read) : 0;
    }
    void Surface(int32_t, RGBColor&, ShortPoint&) {}
    void PenWidth(int16_t& v)
    {
        float width = 0.0f;
        ReadStdFloat(&width);
        // Rounded by adding 0.5 and dropping the fraction; a value the field
        // cannot hold (or not a number) keeps the default.
        if (width >= INT16_MIN && width <= INT16_MAX)
            v = static_cast<int16_t>(static_cast<int32_t>(width + 0.5f));
    }
    void ColorTableEntry(int32_t& v)
    {
        int16_t parts[3] = {};
        for (int16_t& part : parts)
            ReadStdShort(&part);
        // The masks keep a short outside 0 to 255 from spilling into its neighbours: -1 counts as
        // 255. Parts 0x11, 0x22, 0x33 give 0x332211, with the top byte zero.
        v = int32_t((uint32_t(parts[0]) & 0xFF) | (uint32_t(parts[1]) & 0xFF) << 8
                    | (uint32_t(parts[2]) & 0xFF) << 16);
    }
    void Font(LOGFONT& f)
    {
        int32_t height = 0;
        ReadStdLong(&height);
        // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow; the
        // largest value is used instead.
        f.lfHeight = height == INT32_MIN ? INT32_MAX : -height;
        ReadStdLong(&f.lfWeight);
        ReadSome(&f.lfItalic, 1);
        ReadSome(&f.lfUnderline, 1);
        Text(f.lfFaceName, sizeof f.lfFaceName);
    }
};

// The order of the calls is the file format. Version blocks add up: 9000 has the common rows,
// those of 8000 and those of 9000, but not the ones from 11000 on. When reading, a row the version
// lacks leaves its field as the caller set it up. A row added to the common part or to an existing
// block would put older files out of step.
template <typename IO>
void TransferSettings(IO& io, DocState& s, int32_t version)
{
    io.Byte(s.showGrid);
    io.Byte(s.snapToGrid);
    io.Float(s.gridSpacing.floatH);
    io.Float(s.gridSpacing.floatV);
    io.Float(s.snapSpacing.floatH);
    io.Float(s.snapSpacing.floatV);
    io.Short(s.penStyle);
    io.PenWidth(s.penWidth);
    io.Float(s.lotBounds.floatTop);
    io.Float(s.lotBounds.floatLeft);
    io.Float(s.lotBounds.floatBottom);
    io.Float(s.lotBounds.floatRight);
    io.Short(s.dimensionArrowStyle);
    io.Color(s.clearViewColor);
    for (RGBColor* plan : {&s.foundationPlanColor, &s.floorPlanColor, &s.electricalPlanColor,
                           &s.plumbingPlanColor, &s.roofingPlanColor, &s.hvacPlanColor, &s.deckPlanColor,
                           &s.landscapePlanColor, &s.detailPlanColor})
        io.Color(*plan);
    io.Color(s.planBackgroundColor);
    io.Color(s.inactiveFloorColor);
    io.Font(s.textFont);
    // This font is a global and not part of `s`, so reading changes it even when the caller keeps
    // a settings record of its own.
    io.Font(gTextFontInfo);
    if (version >= 8000)
        io.Short(s.planScaleIndex);
    io.Float(s.drawingScale);
    io.Short(s.splineSteps);
    io.Float(s.zoom);
    io.Short(s.renderStyle);
    io.Short(s.dimensionFontSize);
    io.Short(s.unitSystem);
    io.Float(s.viewAngle);
    io.Float(s.viewPoint.floatH);
    io.Float(s.viewPoint.floatV);
    io.Float(s.walkEyeHeight);
    // Has to come before the three rows after it: when writing, it may replace colour and scale
    // with those of the palette entry, and those rows must send the replaced values.
    io.Surface(s.backgroundTextureID, s.background3DColor, s.backgroundTextureScale);
    io.Color(s.background3DColor);
    io.Texture(s.backgroundTextureID);
    io.Scale(s.backgroundTextureScale);
    io.Surface(s.lotTextureID, s.lotColor, s.lotTextureScale);
    io.Color(s.lotColor);
    io.ShortTexture(s.lotTextureID);
    io.Scale(s.lotTextureScale);
    io.Short(s.cameraMode);
    io.Float(s.setting105);
    io.Float(s.setting106);
    io.Float(s.flyAltitude);
    io.Float(s.viewTarget.floatH);
    io.Float(s.viewTarget.floatV);
    // No count is sent; the size of the array fixes the number of entries, at three shorts each,
    // so resizing it changes the format.
    for (int32_t& entry : s.customColorTable)
        io.ColorTableEntry(entry);
    io.Float(s.plantAge);
    io.Short(s.gridStyle);
    io.Text(s.traceImagePath, sizeof s.traceImagePath);
    io.Byte(s.traceImageVisible);
    io.Float(s.traceImageScaleH);
    io.Float(s.traceImageScaleV);
    io.Byte(s.showDimensions);
    io.Byte(s.showCallouts);
    io.Byte(s.setting152);
    io.Float(s.setting154);
    io.Float(s.setting155);
    io.Float(s.setting156);
    io.Long(s.renderQuality);
    io.Float(s.lightIntensity);
    // The nine masks follow the same plan order as the nine plan colours above.
    for (int32_t* mask : {&s.foundationPlanMask, &s.floorPlanMask, &s.electricalPlanMask, &s.plumbingPlanMask,
                          &s.roofingPlanMask, &s.hvacPlanMask, &s.deckPlanMask, &s.landscapePlanMask,
                          &s.detailPlanMask})
        io.Long(*mask);
    io.Long(s.currentPlan);
    io.Long(s.visiblePlans);
    io.Byte(s.setting189);
    io.Float(s.workingElevation);
    for (int32_t* value : {&s.setting216, &s.setting217, &s.setting218, &s.setting219, &s.setting220})
        io.Long(*value);
    io.Byte(s.setting221);
    io.Long(s.setting222);
    io.Byte(s.setting224);
    io.Float(s.curvedWallSegmentLength);
    io.ULong(s.nextObjectID);
    io.ULong(s.nextPointID);
    if (version >= 8000) {
        io.Byte(s.sunEnabled);
        io.Float(s.sunAzimuth);
        io.Float(s.sunElevation);
        io.Short(s.sunShadowQuality);
        io.Short(s.lightBrightness);
        io.Float(s.viewPitch);
        io.Float(s.shadingContrast);
        io.Float(s.terrainGridSpacing);
        io.Text(s.terrainFilePath, sizeof s.terrainFilePath);
        io.Long(s.doorTrimDetail);
        io.Long(s.customTrimDetail);
        io.Long(s.wallTrimDetail);
    }
    if (version >= 9000) {
        // 292 travels before 291.
        for (float* value : {&s.setting289, &s.setting290, &s.setting292, &s.setting291, &s.setting293})
            io.Float(*value);
        io.Float(s.skylightWidth);
        io.Float(s.skylightLength);
        io.Float(s.skylightFrameWidth);
        io.Long(s.surfaceSubdivisions);
        io.Byte(s.showTopographyLines);
        io.Color(s.topographyLinesColor);
        io.Short(s.imperialReadoutFormat);
        io.Short(s.metricReadoutFormat);
        io.Short(s.angleReadoutFormat);
        io.Float(s.northAngle);
        for (uint8_t* value : {&s.backgroundLighting, &s.stairClosedStringer, &s.stairLargeBase, &s.setting316,
                               &s.setting317})
            io.Byte(*value);
        io.Short(s.background3DStyle);
        io.Short(s.shadowQuality);
        io.UShort(s.clearViewOpacity);
        io.Long(s.cutAwayLevel);
        io.Short(s.cutAwayStep);
        io.Byte(s.setting319);
    }
    if (version >= 11000) {
        io.Color(s.wireFrameColor);
        io.Color(s.gridColor);
    }
    if (version >= 12000) {
        io.Color(s.setting322);
        io.Float(s.setting323);
        io.Float(s.setting324);
        io.Long(s.liveViewDefault1);
        io.Float(s.liveViewDefault2);
        io.Float(s.liveViewDefault3);
        // 329 travels before 328.
        io.Float(s.setting329);
        io.Float(s.setting328);
        io.Byte(s.setting330);
    }
}

}  // namespace

// Writes the rows without the leading tag, which DoWritePlugInDocState puts in front. The record
// is not const because Surface may store a palette entry's colour and scale in it.
void WritePlugInSettingsFields(DocState* settings)
{
    if (!settings)
        return;
    SettingsWriter writer;
    TransferSettings(writer, *settings, sWriteVersion);
}

bool ReadPlugInSettingsFields(DocState* settings)
{
    if (!settings)
        return false;
    SettingsReader reader;
    TransferSettings(reader, *settings, sInputVersion);
    // Rows are not checked one by one; on false the record may hold a mix of read and earlier
    // values.
    return !ExchangeReadDamaged();
}

void DoWritePlugInDocState()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    WriteStdShort(kExTagSettings);
    WritePlugInSettingsFields(settings);
    if (sWriteVersion >= 10000) {
        DoWritePlugInLiveViews();
        DoWritePlugInPalettes();
    }
}

bool DoReadPlugInDocState()
{
    if (!gCurDocument)
        return false;
    // A new record takes the rows so that fields missing from an older version keep their defaults
    // and do not inherit the document's earlier values.
    DocState* fresh = CreateDocState();
    if (!fresh)
        return false;
    const std::optional<int16_t> tag = ReadExchangeTag();
    bool ok = true;
    if (tag && *tag == kExTagSettings)
        ok = ReadPlugInSettingsFields(fresh);
    // Done before the views are read, since DoReadPlugInLiveViews works on the current settings.
    // The swap also happens after a damaged read, and from here on the document holds `fresh`, so
    // no path below may dispose of it.
    DisposeDocState(gCurDocument->itsDocState);
    gCurDocument->itsDocState = fresh;
    // `ok` is still true when the tag was missing or another one: that case ends here with a
    // record of defaults and is not reported as a failure.
    if (!ok || !tag || *tag != kExTagSettings)
        return ok;
    // If the views fail, && skips the palettes: the stream position is no longer reliable, and the
    // document's palettes are left as they were.
    if (sInputVersion >= 10000)
        ok = DoReadPlugInLiveViews() && DoReadPlugInPalettes();
    return ok;
}

// ---- saved views ----

namespace {

// The smallest view record of a version.
uint64_t MinViewBytes(int32_t version)
{
    // 87 bytes for the rows of fixed size and 4 for the length of an empty name make 91. From
    // 12000 on come a long, two floats, a byte and two floats, 4 + 4 + 4 + 1 + 4 + 4 = 21, so 112
    // in all. A row added to TransferView has to be added here too.
    return 91 + (version >= 12000 ? 21 : 0);
}

// Works like TransferSettings, but with a row order of its own, even where the fields share names
// with the settings. For older files DoReadPlugInLiveViews fills in the fields of the 12000 block.
template <typename IO>
void TransferView(IO& io, LiveViewsList& v, int32_t version)
{
    io.Text(v.name, sizeof v.name);
    io.Short(v.cameraMode);
    io.Byte(v.setting316);
    for (float* value : {&v.setting105, &v.setting106, &v.viewAngle, &v.viewPoint.floatH, &v.viewPoint.floatV,
                         &v.flyAltitude, &v.walkEyeHeight, &v.viewTarget.floatH, &v.viewTarget.floatV})
        io.Float(*value);
    io.Long(v.cutAwayLevel);
    io.Short(v.cutAwayStep);
    io.Long(v.setting222);
    io.Byte(v.setting107);
    io.Long(v.setting166);
    io.Byte(v.setting296);
    // Field 20 travels before fields 18 and 19.
    io.Short(v.renderStyle);
    io.Byte(v.setting317);
    io.Short(v.setting190);
    io.Byte(v.setting189);
    io.UShort(v.clearViewOpacity);
    io.Float(v.lightIntensity);
    io.Byte(v.sunEnabled);
    io.Float(v.sunAzimuth);
    io.Float(v.sunElevation);
    io.Short(v.lightBrightness);
    io.Float(v.viewPitch);
    io.Float(v.shadingContrast);
    io.Byte(v.backgroundLighting);
    if (version >= 12000) {
        io.Long(v.liveViewDefault1);
        io.Float(v.liveViewDefault2);
        io.Float(v.liveViewDefault3);
        io.Byte(v.texturedWire);
        io.Float(v.setting328);
        io.Float(v.setting329);
    }
}

}  // namespace

void DoWritePlugInLiveViews()
{
    const int32_t count = CountLiveViewsList();
    WriteStdLong(count);
    if (count <= 0)
        return;
    SettingsWriter writer;
    for (LiveViewsList* view = gCurDocument->itsLiveViews; view; view = view->next)
        TransferView(writer, *view, sWriteVersion);
}

bool DoReadPlugInLiveViews()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return false;
    const std::optional<int32_t> count = ReadExchangeCount(MinViewBytes(sInputVersion));
    if (!count)
        return false;
    if (*count == 0)
        return true;  // the document keeps its views
    // The views are deleted next, so a name kept here could refer to a view that is gone.
    settings->currentLiveViewName[0] = '\0';
    DeleteLiveViewsList();
    SettingsReader reader;
    for (int32_t i = 0; i < *count && !ExchangeReadDone(); ++i) {
        LiveViewsList* view = AddLiveViewsListEntry();
        if (!view) {
            MarkExchangeDamaged();
            break;
        }
        TransferView(reader, *view, sInputVersion);
        // Files before 12000 lack these rows. Their settings section has no liveViewDefault rows
        // either, so the copied values are whatever the current settings record already held,
        // which is its defaults after DoReadPlugInDocState.
        if (sInputVersion < 12000) {
            view->liveViewDefault1 = settings->liveViewDefault1;
            view->liveViewDefault2 = settings->liveViewDefault2;
            view->liveViewDefault3 = settings->liveViewDefault3;
            view->texturedWire = gTexturedWire;
            view->setting328 = 270.0f;
            view->setting329 = 2400.0f;
        }
    }
    return !ExchangeReadDamaged();
}

// ---- palettes ----

namespace {

// In order: begin tag, active byte, length of an empty name, section count, entry count and end
// tag, 21 bytes in all.
constexpr uint64_t kMinPaletteBytes = 4 + 1 + 4 + 4 + 4 + 4;
constexpr uint64_t kMinSectionBytes = 1 + 4;
// Tag 4, number 4, kind 2, colour 6, texture 4, scale 4, three auxiliary values 6 and two empty
// texts 8.
constexpr uint64_t kMinEntryBytes = 38;

void WritePaletteEntry(const PaletteList* entry)
{
    WriteStdLong(kExPaletteEntry);
    WriteStdLong(entry->refNumber);
    WriteStdShort(entry->kind);
    WriteStdShort(static_cast<int16_t>(entry->color.red));
    WriteStdShort(static_cast<int16_t>(entry->color.green));
    WriteStdShort(static_cast<int16_t>(entry->color.blue));
    WriteStdLong(entry->textureID);
    WriteExchangeScale(entry->textureScale);
    for (uint16_t value : entry->auxValues)
        WriteStdUShort(value);
    WriteExchangeText(entry->texturePath);
    WriteExchangeText(entry->label);
}

// Clamps to 0..255: -5 gives 0, 300 gives 255. RefreshPaletteSurface multiplies components by 257,
// and 255 is the largest whose product, 65535, fits 16 bits.
uint16_t ReadPaletteComponent()
{
    int16_t value = 0;
    ReadStdShort(&value);
    return static_cast<uint16_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

void ReadPaletteEntryText(char** field)
{
    char text[512];
    if (ReadExchangeText(text, sizeof text))
        SetPaletteEntryText(field, text);
}

// Reads an entry record after its 620 into `entry` (may be a scratch entry).
void ReadPaletteEntry(PaletteList* entry)
{
    int32_t refNumber = 0;
    ReadStdLong(&refNumber);  // entries keep their number by position
    ReadStdShort(&entry->kind);
    entry->textureID = 0;
    entry->textureScale = ShortPoint{100, 100};
    entry->auxValues[0] = entry->auxValues[1] = entry->auxValues[2] = 255;
    entry->color = RGBColor{255, 255, 255};
    SetPaletteEntryText(&entry->texturePath, nullptr);
    SetPaletteEntryText(&entry->label, nullptr);
    entry->color.red = ReadPaletteComponent();
    entry->color.green = ReadPaletteComponent();
    entry->color.blue = ReadPaletteComponent();
    ReadStdLong(&entry->textureID);
    ReadExchangeScale(&entry->textureScale);
    for (uint16_t& value : entry->auxValues)
        ReadStdUShort(&value);
    ReadPaletteEntryText(&entry->texturePath);
    ReadPaletteEntryText(&entry->label);
}

// Reads one palette record after its 622, up to and with its 621.
void ReadPaletteRecord(DocPaletteList* palette)
{
    ReadSome(&palette->active, 1);
    ReadExchangeText(palette->name, sizeof palette->name);
    const std::optional<int32_t> sections = ReadExchangeCount(kMinSectionBytes);
    if (!sections)
        return;
    for (int32_t i = 0; i < *sections && !ExchangeReadDamaged(); ++i) {
        // Sections beyond the fifteen a palette has are read and dropped.
        uint8_t collapsed = 0;
        char name[kPaletteSectionNameSize];
        ReadSome(&collapsed, 1);
        ReadExchangeText(name, sizeof name);
        if (i < gTotalPaletteSections) {
            palette->sectionCollapsed[i] = collapsed;
            std::memcpy(palette->sectionNames[i], name, sizeof name);
        }
    }
    const std::optional<int32_t> entries = ReadExchangeCount(kMinEntryBytes);
    if (!entries)
        return;
    std::optional<int32_t> tag = ReadExchangeLongTag();
    // The records of the file overwrite the entries the new palette already has, by position;
    // entries without a record keep their values. One tag is read ahead: with two entries the tags
    // are entry, entry, end, and the loop leaves with the end tag in hand. A tag that is neither
    // uses up a position and reads no record.
    PaletteList* entry = palette->firstEntry;
    for (int32_t n = 0; tag && *tag != kExPaletteEnd && n < *entries && !ExchangeReadDamaged(); ++n) {
        if (*tag == kExPaletteEntry) {
            // Entries beyond those the palette has are read and dropped.
            PaletteList* scratch = entry ? nullptr : CreatePaletteListEntry(0);
            if (!entry && !scratch) {
                MarkExchangeDamaged();
                return;
            }
            ReadPaletteEntry(entry ? entry : scratch);
            DisposePaletteListEntry(scratch);
        }
        if (entry)
            entry = entry->next;
        tag = ReadExchangeLongTag();
    }
    // Also catches a palette with more entries than its count, as the tag in hand is then another
    // entry.
    if (!tag || *tag != kExPaletteEnd)
        MarkExchangeDamaged();
}

}  // namespace

void DoWritePlugInPalettes()
{
    int32_t count = 0;
    for (DocPaletteList* p = gCurDocument ? gCurDocument->itsPaletteList : nullptr; p; p = p->next)
        ++count;
    WriteStdLong(count);
    for (DocPaletteList* p = gCurDocument ? gCurDocument->itsPaletteList : nullptr; p; p = p->next) {
        WriteStdLong(kExPaletteBegin);
        WriteSome(&p->active, 1);
        WriteExchangeText(std::string_view(p->name, strnlen(p->name, sizeof p->name)));
        WriteStdLong(gTotalPaletteSections);
        for (int i = 0; i < gTotalPaletteSections; ++i) {
            WriteSome(&p->sectionCollapsed[i], 1);
            WriteExchangeText(std::string_view(p->sectionNames[i], strnlen(p->sectionNames[i], kPaletteSectionNameSize)));
        }
        int32_t entries = 0;
        for (const PaletteList* e = p->firstEntry; e; e = e->next)
            ++entries;
        WriteStdLong(entries);
        for (const PaletteList* e = p->firstEntry; e; e = e->next)
            WritePaletteEntry(e);
        WriteStdLong(kExPaletteEnd);
    }
    WriteStdLong(kExPalettesEnd);
}

bool DoReadPlugInPalettes()
{
    if (!gCurDocument)
        return false;
    // Unlike the views, the old palettes go before the count is known, so a count of 0 or a
    // damaged one leaves the document without palettes.
    DeleteAllDocPalettes();
    const std::optional<int32_t> count = ReadExchangeCount(kMinPaletteBytes);
    if (!count)
        return false;
    std::optional<int32_t> tag = ReadExchangeLongTag();
    if (*count > 0 && (!tag || *tag != kExPaletteBegin))
        return !ExchangeReadDamaged();
    for (int32_t read = 0; tag && *tag != kExPalettesEnd && read < *count && !ExchangeReadDamaged(); ++read) {
        DocPaletteList* palette = AddNewDocPaletteList();
        if (!palette) {
            MarkExchangeDamaged();
            break;
        }
        ReadPaletteRecord(palette);
        tag = ReadExchangeLongTag();
    }
    // With a count of 0 the loop does not run and the first tag has to be the closing one; after a
    // full count the tag read ahead is tested the same way.
    if (!tag || *tag != kExPalettesEnd)
        MarkExchangeDamaged();
    return !ExchangeReadDamaged();
}
