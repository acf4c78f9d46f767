#include "tools/portano/component_plan.h"

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/plane_objects.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/view_steps.h"
#include "engine/model/globals.h"
#include "engine/model/view_rects.h"
#include "engine/model/whole_numbers.h"
#include "engine/render/final_billboards.h"
#include "engine/render/rt_site.h"
#include "tools/common/print_scales.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/plan_stamps.h"

#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace {
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kPreviewSky{0xD9D9, 0xE1E1, 0xFFFF};
constexpr float kShortSegment = 7.0f;
// As the host's dimension texts: a longer suffix is dropped.
constexpr std::size_t kDimensionTextLimit = 250;
constexpr float kDegreesPerRadian = 57.29577951308232f;

// A stamp's key: the bytes of plain values one after another, the inputs its
// pixels depend on. A redraw makes thousands, so one field list (`fields`,
// called with a key part) gives both the key's length and its bytes: the
// buffer, one for each kind of key, is made long enough first and the values
// are then plain copies into it.
struct KeyLength {
    std::size_t length = 0;
    template <typename T>
    void value(const T&)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        length += sizeof(T);
    }
    void bytes(std::string_view part) { length += part.size(); }
};

struct KeyWriter {
    char* at;
    template <typename T>
    void value(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(at, &v, sizeof v);
        at += sizeof v;
    }
    void bytes(std::string_view part)
    {
        std::memcpy(at, part.data(), part.size());
        at += part.size();
    }
};

template <typename Fields>
std::string_view StampKey(const Fields& fields)
{
    static std::string buffer;
    KeyLength length;
    fields(length);
    if (buffer.size() < length.length)
        buffer.resize(length.length);
    KeyWriter writer{buffer.data()};
    fields(writer);
    return {buffer.data(), length.length};
}

template <typename Key>
void AddColor(Key& key, const RGBColor& color)
{
    key.value(color.red);
    key.value(color.green);
    key.value(color.blue);
}

template <typename Key>
void AddFont(Key& key, const LOGFONT& font)
{
    key.value(font.lfHeight);
    key.value(font.lfWidth);
    key.value(font.lfEscapement);
    key.value(font.lfOrientation);
    key.value(font.lfWeight);
    key.value(font.lfItalic);
    key.value(font.lfUnderline);
    key.value(font.lfStrikeOut);
    key.value(font.lfCharSet);
    const std::size_t face = strnlen(font.lfFaceName, sizeof font.lfFaceName);
    key.value(face);
    key.bytes({font.lfFaceName, face});
}

// The start of a label's key: the fields every label of a redraw shares
// (its font at the view's zoom, its colours), as key bytes. A redraw meets
// about a thousand labels under one font and two colours, so the bytes are
// made again only when one of them is not what they were made from.
class LabelKeyHead {
public:
    std::string_view For(const LOGFONT& font, const RGBColor& text, const RGBColor& background)
    {
        if (!made_ || std::memcmp(&font, &font_, sizeof font) != 0 || !SameBits(text, text_) ||
            !SameBits(background, background_)) {
            std::memcpy(&font_, &font, sizeof font);
            text_ = text;
            background_ = background;
            const auto fields = [&](auto& out) {
                out.bytes("label");
                AddFont(out, font);
                AddColor(out, text);
                AddColor(out, background);
            };
            KeyLength length;
            fields(length);
            bytes_.resize(length.length);
            KeyWriter writer{bytes_.data()};
            fields(writer);
            made_ = true;
        }
        return bytes_;
    }

private:
    static bool SameBits(const RGBColor& a, const RGBColor& b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    static_assert(std::is_trivially_copyable_v<LOGFONT>);
    bool made_ = false;
    // Compared as bytes: all of a face name's 32 count, so a font equal up to
    // its name's end but not after it only makes the bytes again.
    LOGFONT font_;
    RGBColor text_{};
    RGBColor background_{};
    std::string bytes_;
};

struct LengthTexts {
    int scopes = 0;
    const DocState* settings = nullptr;
    // By the length's bits: -0 and 0, or two NaNs, are told apart.
    std::unordered_map<uint32_t, std::string> byLength;
};

LengthTexts& RedrawTexts()
{
    static LengthTexts texts;
    return texts;
}

// The redraw's text of the length, kept until the redraw ends (a later
// length does not move it); null outside a redraw.
const std::string* KeptLengthText(const DocState* settings, float planLength)
{
    LengthTexts& texts = RedrawTexts();
    if (texts.scopes == 0)
        return nullptr;
    if (texts.settings != settings) {
        texts.byLength.clear();
        texts.settings = settings;
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &planLength, sizeof bits);
    auto found = texts.byLength.find(bits);
    if (found == texts.byLength.end())
        found = texts.byLength.emplace(bits, LengthReadout(settings, planLength)).first;
    return &found->second;
}
}  // namespace

RedrawLengthTexts::RedrawLengthTexts() { ++RedrawTexts().scopes; }

RedrawLengthTexts::~RedrawLengthTexts()
{
    LengthTexts& texts = RedrawTexts();
    if (--texts.scopes == 0) {
        texts.byLength.clear();
        texts.settings = nullptr;
    }
}

std::string RedrawLengthText(const DocState* settings, float planLength)
{
    const std::string* kept = KeptLengthText(settings, planLength);
    return kept ? *kept : LengthReadout(settings, planLength);
}

float ComponentToolShapeSegmentDimensionOffset(const Objex* shape, const Poinz* a, const Poinz* b)
{
    const bool shortSegment =
        GetLineLength(a->position.x, a->position.z, b->position.x, b->position.z) < kShortSegment;
    const int32_t kind = ComponentKindOf(shape);
    if (kind == kGrillComponent)
        return (shortSegment ? -11.5f : -12.0f) - shape->penWidth / 2.0f;
    if (IsCasingKind(kind) && shape->pointCount == 2)
        return shortSegment ? -8.5f : -8.0f;
    return shortSegment ? -11.5f : -12.0f;
}

void ComponentToolDraw2DPatternRegion(Base2DView* view, const POINT* points, int32_t count, int16_t penStyle,
                                      int16_t brushStyle, const RGBColor* strokeColor, const RGBColor* fillColor,
                                      int32_t lineWidth)
{
    const RGBColor* fill = fillColor;
    int16_t brush = brushStyle;
    if (brushStyle == 5) {
        brush = 0;
    } else if (brushStyle == 3) {
        brush = 0;
        fill = &kWhite;
    }
    const int32_t width = std::max(lineWidth, 0);
    // The calls see the band through one reference, which a function object
    // holds without taking memory for it.
    struct {
        Base2DView* view;
        const POINT* points;
        int32_t count;
        int16_t penStyle;
        int16_t brush;
        const RGBColor* strokeColor;
        const RGBColor* fill;
        int32_t width;
        QRect area;
    } in{view, points, count, penStyle, brush, strokeColor, fill, width, QRect()};
    const auto drawn = [&in] {
        HostDraw2DPatternRegion(in.view, in.points, in.count, in.penStyle, in.brush, in.strokeColor, in.fill,
                                in.width);
    };
    // Hatches start at the view's origin and dashes are laid out on the page,
    // not from the band; print pages are never copied onto.
    if (!view || !points || !strokeColor || !fill || count < 3 || brush == 1 || brush == 2 || penStyle == 2 ||
        gPrinting) {
        drawn();
        return;
    }
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int32_t i = 0; i < count; ++i) {
        left = std::min(left, static_cast<int>(points[i].x));
        top = std::min(top, static_cast<int>(points[i].y));
        right = std::max(right, static_cast<int>(points[i].x));
        bottom = std::max(bottom, static_cast<int>(points[i].y));
    }
    const std::string_view key = StampKey([&](auto& out) {
        out.bytes("band");
        out.value(penStyle);
        out.value(brush);
        out.value(width);
        AddColor(out, *strokeColor);
        AddColor(out, *fill);
        for (int32_t i = 0; i < count; ++i) {
            out.value(static_cast<int32_t>(points[i].x - left));
            out.value(static_cast<int32_t>(points[i].y - top));
        }
    });
    const int reach = width + 2;
    in.area = QRect(QPoint(left - reach, top - reach), QPoint(right + reach, bottom + reach));
    DrawStamped(key, QPoint(left, top), [&in] { return StampArea{in.area}; }, drawn);
}

void ComponentToolDrawDimensionText(float x1, float y1, float x2, float y2, float ax, float az, float bx, float bz,
                                    float* reserved1, float* reserved2, uint8_t reservedFlag, const char* suffix)
{
    DocState* settings = CurrentDocState();
    Base2DView* view = MainWindowDocumentView();
    if (!settings || !view || !reserved1 || !reserved2 || gSelectionState || gPrinting) {
        HostDrawDimensionText(x1, y1, x2, y2, ax, az, bx, bz, reserved1, reserved2, reservedFlag, suffix);
        return;
    }
    // The host's font and text, so that the key says what the label shows.
    LOGFONT font = settings->textFont;
    font.lfHeight = TruncToLong(ZoomF(static_cast<float>(font.lfHeight)) - 0.5);
    if (font.lfHeight == 0)
        font.lfHeight = -1;
    // The redraw's kept text as it is, unless a suffix goes after it.
    const float length = GetLineLength(ax, az, bx, bz);
    const std::string* kept = KeptLengthText(settings, length);
    std::string own;
    if (!kept || (suffix && *suffix)) {
        own = kept ? *kept : LengthReadout(settings, length);
        if (suffix && own.size() + std::strlen(suffix) < kDimensionTextLimit)
            own += suffix;
        kept = nullptr;
    }
    const std::string& text = kept ? *kept : own;
    // The label's place is worked out from the line's exact ends, so the key
    // holds them: a label is kept for its place in the view.
    static LabelKeyHead head;
    const std::string_view shared = head.For(font, settings->clearViewColor, settings->planBackgroundColor);
    const std::string_view key = StampKey([&](auto& out) {
        out.bytes(shared);
        for (const float v : {x1, y1, x2, y2})
            out.value(v);
        out.value(text.size());
        out.bytes(text);
    });
    // The two calls see the label through one reference, which a function
    // object holds without taking memory for it.
    const struct {
        float x1, y1, x2, y2;
        const std::string& text;
        const LOGFONT& font;
        const DocState& settings;
        Base2DView& view;
    } in{x1, y1, x2, y2, text, font, *settings, *view};
    const auto drawn = [&in] {
        DrawDimensionLabel(in.x1, in.y1, in.x2, in.y2, in.text, in.font, in.settings.clearViewColor);
    };
    const auto area = [&in]() -> StampArea {
        // Turned text is drawn otherwise near the page's and the clip's
        // edges: its picture wants room round it.
        LOGFONT turned = in.font;
        const float t = AngleBetween({UnzoomF(in.x1), UnzoomF(in.y1)}, {UnzoomF(in.x2), UnzoomF(in.y2)});
        SetFontAngle(&turned, PrintNudgedTextAngle(ReadableTextAngle(t * kDegreesPerRadian)));
        const QSizeF size = in.view.textMetricsForStringWithFontInfo(in.text.c_str(), &in.font);
        const int room =
            turned.lfOrientation == 0 ? 0 : 2 * static_cast<int>(std::ceil(size.width() + size.height())) + 16;
        const float reach = std::ceil(std::hypot(static_cast<float>(size.width()) + 6.0f,
                                                 static_cast<float>(size.height())) * 0.5f) + 3.0f;
        const float mx = std::floor((in.x1 + in.x2) * 0.5f);
        const float my = std::floor((in.y1 + in.y2) * 0.5f);
        if (!std::isfinite(reach) || !std::isfinite(mx) || !std::isfinite(my) || std::abs(mx) > 1.0e6f ||
            std::abs(my) > 1.0e6f)
            return {};
        return {QRect(QPoint(static_cast<int>(mx - reach), static_cast<int>(my - reach)),
                      QPoint(static_cast<int>(mx + reach), static_cast<int>(my + reach))),
                room};
    };
    DrawStamped(key, QPoint(0, 0), area, drawn);
}

void NoViewPoint(Base2DView*) {}

float ComponentToolTransformPreviewShapeLineWidth(const Objex*) { return 1.0f; }

float ComponentToolPaperMargin() { return 20.0f; }

namespace {

void WidenPrintedDrawing(FloatRect* drawing)
{
    constexpr float kPrintMargin = 10.0f;
    drawing->floatLeft -= kPrintMargin;
    drawing->floatTop -= kPrintMargin;
    drawing->floatRight += kPrintMargin;
    drawing->floatBottom += kPrintMargin;
}

}  // namespace

float ComponentToolCalculatePaperScale(FloatRect* drawing, const FloatRect& paper)
{
    if (!drawing)
        return 1.0f;
    WidenPrintedDrawing(drawing);
    return ToolCalculatePaperScale(drawing, paper);
}

float ComponentToolCalculateTileScale(FloatRect* drawing)
{
    if (drawing)
        WidenPrintedDrawing(drawing);
    return ToolCalculateTileScale(drawing);
}

void ComponentToolInitializeDocState(DocState* record)
{
    HostInitializeDocState(record);
    if (!record)
        return;
    record->sunEnabled = 0;
    record->lightIntensity = 30000.0f;
    record->shadingContrast = 1.5f;
    record->background3DColor = kPreviewSky;
    record->backgroundTextureID = 0;
}

void ComponentToolDrawLayerShape(Objex* shape, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    if (!shape || shape->subtype < 1 || shape->subtype > 9)
        return;
    const bool live = transform || gRealTimeDraw || gDynamicDrawing;
    if (!live && shape->typeData)
        DrawObject(static_cast<Objex*>(shape->typeData), dirty, flags, transform);
    if (ComponentKindOf(shape) == kPanelComponent) {
        // A panel reads as a white area with its outline.
        Draw2DFillRegion(shape, 5, 5, &kWhite, &kWhite, 0);
        DrawObject(shape, dirty, flags, transform);
    } else if (live) {
        DrawObject(shape, dirty, flags, transform);
    } else {
        // In an ordinary redraw the band stands for the outline.
        DrawObjectPerimeter(shape);
    }
}

void ComponentToolDraw2DWall(Objex* figure, Objex* owner) { FillWallFigure(figure, owner); }

int16_t ComponentToolFillRegionBrush(const Objex* region, int16_t brushStyle)
{
    const auto* outline = region ? static_cast<const Objex*>(region->sourceObject) : nullptr;
    if (!outline || region->subtype != kWallSolidSubtype || outline->type != kDetailShapeObj)
        return brushStyle;
    const int32_t kind = ComponentKindOf(outline);
    if (kind == kGrillComponent)
        return 0;
    if (gPrinting)
        return -1;
    return IsCasingKind(kind) ? 3 : brushStyle;
}

int32_t ComponentToolDynamicLabelFontHeight() { return -14; }

std::optional<float> ComponentToolZoomDragStep(float zoom, int32_t dy, float, bool)
{
    const double raised = static_cast<double>(zoom) + static_cast<double>(dy) / 50.0;
    return static_cast<float>(std::clamp(raised, 0.75, 18.75));
}

OrbitRules ComponentToolOrbitRulesFor(const DocState* settings)
{
    float step = 25.0f;
    switch (settings->background3DStyle) {
    case 6: step = 0.25f; break;
    case 7: step = 1.0f; break;
    case 8: step = 5.0f; break;
    case 9: step = 10.0f; break;
    case 10: step = 20.0f; break;
    default: break;
    }
    return {-35.0f, 35.0f, step, 6.0f * settings->lotBounds.floatBottom};
}

float ComponentToolPlaneObjectLift(const PlaneObject* plane, const Objex* root, const DocState* settings)
{
    switch (plane->surfaceCode) {
    case kOpeningPiece18Obj:
    case kOpeningPiece19Obj:
    case kWallHoleCode:
    case kOpeningPiece128Obj:
    case kCustomAttachmentPieceObj: return 0.0f;
    default: break;
    }
    const float elevation = root->type == kWallObj ? plane->baseElevation : root->baseElevation;
    return ConvertWorldToScreen(elevation, settings, false);
}

void ComponentToolRenderGLBackground(bool antiAliased, int32_t pass)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    DrawGLBackgroundQuad(antiAliased, pass,
                         PlanColoredBackgroundStyle(s->renderStyle) ? s->planBackgroundColor : SkyColor(*s));
}

float ComponentToolOrbitTargetHeight(const DocState& settings) { return settings.walkEyeHeight; }

namespace {

Objex* FilletPreviewOr(Objex* object)
{
    if (object && gTempFilletObject && object->objectID == gFilletObjectID)
        return gTempFilletObject;
    return object;
}

bool HasCurvedSegment(const Objex* object)
{
    const auto bent = [](const Vector3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; };
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        if (bent(p->inTangent) || bent(p->outTangent))
            return true;
    return false;
}

}  // namespace

void ComponentToolDraw2DFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                                   const RGBColor* fillColor, int16_t brushStyle)
{
    object = FilletPreviewOr(object);
    if (!object || !HasCurvedSegment(object)) {
        HostDraw2DFillRegion(object, penStyle, lineWidth, strokeColor, fillColor, brushStyle);
        return;
    }
    // The copy may not keep the band's link to its outline: the brush is the
    // original's.
    const int16_t brush = FillRegionBrush(object, brushStyle);
    Objex* copy = DuplicateObject(object, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (!copy)
        return;
    ConvertObjectCurvesToPolygons(copy);
    HostDraw2DFillRegion(copy, penStyle, lineWidth, strokeColor, fillColor, brush);
    DeleteObj(copy);
}

void ComponentToolApplePortDrawDetailObject(Objex* object, int32_t flags, const TransformPreview* transform)
{
    object = FilletPreviewOr(object);
    DrawDetailObjectWithWidth(object, flags, transform, gPrinting || transform ? 1 : 0);
}
