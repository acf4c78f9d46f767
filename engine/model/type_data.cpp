#include "engine/model/type_data.h"

#include "engine/model/attachments.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/owed_settings.h"
#include "engine/model/view_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <type_traits>
#include <utility>
#include <new>

namespace {
template <typename T>
T* CopyArray(const T* source, size_t count)
{
    if (!source || count == 0)
        return nullptr;
    T* copy = new (std::nothrow) T[count];
    if (copy)
        std::memcpy(copy, source, count * sizeof(T));
    return copy;
}

void FreeFacetList(FacetList* list)
{
    delete[] list->vertices;
    delete[] list->texCoords;
    delete[] list->normals;
    delete list;
}

}  // namespace

bool HasBuilt3DPieces(int16_t type)
{
    switch (type) {
    case kWallObj:
    case kFloorObj:
    case kRoofObj:
    case kPathwayObj:
    case kEdgingObj:
    case kFenceObj:
    case kStaircaseObj:
    case kRailingObj:
    case kFloorCutoutObj:
    case kDeckObj:
    case kRoofPanelObj:
    case kPhotoObj:
    case kExcavationObj:
    case kCabinetPieceObj:
    case kCeilingObj:
    // The component tool's outlines keep their band here; other 2D shapes
    // have no type data.
    case kDetailShapeObj: return true;
    default: return false;
    }
}

namespace {
int sDeferring = 0;
int sBuildingNow = 0;
}  // namespace

DeferredBuilt3DPieces::DeferredBuilt3DPieces() { ++sDeferring; }
DeferredBuilt3DPieces::~DeferredBuilt3DPieces() { --sDeferring; }
ScopedBuilt3DPiecesNow::ScopedBuilt3DPiecesNow() { ++sBuildingNow; }
ScopedBuilt3DPiecesNow::~ScopedBuilt3DPiecesNow() { --sBuildingNow; }
bool Built3DPiecesDeferred() { return sDeferring > 0 && sBuildingNow == 0; }

namespace {
// The view globals a build reads, as plain floats so that kept views compare
// byte for byte.
using OwedView = std::array<float, 12>;

[[gnu::always_inline]] inline OwedView CurrentView()
{
    return OwedView{gXViewAngle,   gYViewAngle, gCosXAngle,     gSinXAngle,     gCosYAngle,    gSinYAngle,
                    static_cast<float>(gPerspective), gViewDistance, gViewFactor, gGlobalXOffset, gGlobalYOffset,
                    gGlobalZOffset};
}

void SetView(const OwedView& v)
{
    gXViewAngle = v[0];
    gYViewAngle = v[1];
    gCosXAngle = v[2];
    gSinXAngle = v[3];
    gCosYAngle = v[4];
    gSinYAngle = v[5];
    gPerspective = static_cast<uint8_t>(v[6]);
    gViewDistance = v[7];
    gViewFactor = v[8];
    gGlobalXOffset = v[9];
    gGlobalYOffset = v[10];
    gGlobalZOffset = v[11];
}

static_assert(std::is_trivially_copyable_v<DocState>, "settings are kept as bytes");
struct OwedBuildState {
    DocState settings;  // copied byte for byte, padding included
    OwedView view;
};

// Kept for the session: one per read whose settings or view differ from the
// read's before (every wall of a read asks).
std::deque<OwedBuildState>& OwedBuildStates()
{
    static std::deque<OwedBuildState> states;
    return states;
}

// The last state kept and how many there are, for the check every owed piece
// makes (a deque's elements stay where they are as it grows at its end).
const OwedBuildState* sLastKept = nullptr;
uint32_t sKeptStates = 0;

// The view globals as they are now against a kept view, bit for bit: each
// global read once and folded into one difference, with no copy of the view.
[[gnu::always_inline]] inline bool SameView(const OwedView& kept)
{
    const auto differ = [&kept](std::size_t i, float now) __attribute__((always_inline)) {
        return std::bit_cast<uint32_t>(now) ^ std::bit_cast<uint32_t>(kept[i]);
    };
    const uint32_t any = differ(0, gXViewAngle) | differ(1, gYViewAngle) | differ(2, gCosXAngle) |
                         differ(3, gSinXAngle) | differ(4, gCosYAngle) | differ(5, gSinYAngle) |
                         differ(6, static_cast<float>(gPerspective)) | differ(7, gViewDistance) |
                         differ(8, gViewFactor) | differ(9, gGlobalXOffset) | differ(10, gGlobalYOffset) |
                         differ(11, gGlobalZOffset);
    return any == 0;
}

// The stretches of the settings that a kept state must match byte for byte:
// all but what no build reads and the counters, which every build moves.
struct SettingsRun {
    std::size_t from, size;
};
constexpr std::size_t kSkippedSpans = std::size(kSettingsNoBuildReads) + 1;
constexpr std::array<SettingsRun, kSkippedSpans + 1> kComparedSettings = [] {
    std::array<SettingsSpan, kSkippedSpans> skipped{};
    std::copy(std::begin(kSettingsNoBuildReads), std::end(kSettingsNoBuildReads), skipped.begin());
    skipped.back() = {offsetof(DocState, nextObjectID), offsetof(DocState, nextPointID) + sizeof(uint32_t) -
                                                            offsetof(DocState, nextObjectID)};
    std::sort(skipped.begin(), skipped.end(), [](SettingsSpan a, SettingsSpan b) { return a.offset < b.offset; });
    std::array<SettingsRun, kSkippedSpans + 1> runs{};
    std::size_t from = 0;
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        runs[i] = {from, skipped[i].offset - from};
        from = skipped[i].offset + skipped[i].size;
    }
    runs.back() = {from, sizeof(DocState) - from};
    return runs;
}();
static_assert(
    [] {
        for (const SettingsRun& run : kComparedSettings)
            if (run.from + run.size > sizeof(DocState))
                return false;
        return true;
    }(),
    "the skipped spans lie inside the record, none over another");

// Every owed piece a read makes asks, so the stretches are compared as wide
// blocks folded into one difference, without a call or a branch per block;
// a stretch's last block may overlap the one before it. AVX2 where the
// processor has it.
using Block = unsigned char __attribute__((vector_size(32)));
using HalfBlock = unsigned char __attribute__((vector_size(16)));

template <typename B>
[[gnu::always_inline]] inline void Differ(const unsigned char* x, const unsigned char* y, std::size_t at, B* diff)
{
    B u, v;
    std::memcpy(&u, x + at, sizeof u);
    std::memcpy(&v, y + at, sizeof v);
    *diff |= u ^ v;
}

template <std::size_t Run>
[[gnu::always_inline]] inline void DifferOver(const unsigned char* x, const unsigned char* y, Block* wide,
                                              HalfBlock* half)
{
    constexpr SettingsRun run = kComparedSettings[Run];
    if constexpr (run.size >= sizeof(Block)) {
#pragma GCC unroll 32
        for (std::size_t at = run.from; at + sizeof(Block) <= run.from + run.size; at += sizeof(Block))
            Differ(x, y, at, wide);
        if constexpr (run.size % sizeof(Block) != 0)
            Differ(x, y, run.from + run.size - sizeof(Block), wide);
    } else if constexpr (run.size > 0) {
        static_assert(run.size >= sizeof(HalfBlock), "a stretch this short needs another compare");
        Differ(x, y, run.from, half);
        Differ(x, y, run.from + run.size - sizeof(HalfBlock), half);
    }
}

template <std::size_t... Runs>
[[gnu::always_inline]] inline bool SameOver(const unsigned char* x, const unsigned char* y,
                                            std::index_sequence<Runs...>)
{
    Block wide{};
    HalfBlock half{};
    (DifferOver<Runs>(x, y, &wide, &half), ...);
    uint64_t words[sizeof wide / sizeof(uint64_t) + sizeof half / sizeof(uint64_t)];
    std::memcpy(words, &wide, sizeof wide);
    std::memcpy(reinterpret_cast<unsigned char*>(words) + sizeof wide, &half, sizeof half);
    uint64_t any = 0;
#pragma GCC unroll 8
    for (const uint64_t word : words)
        any |= word;
    return any == 0;
}

#if defined(__x86_64__)
[[gnu::target_clones("avx2", "default")]]
#endif
bool SameSettings(const DocState& a, const DocState& b)
{
    return SameOver(reinterpret_cast<const unsigned char*>(&a), reinterpret_cast<const unsigned char*>(&b),
                    std::make_index_sequence<kComparedSettings.size()>());
}

// A state that differs from the last one kept, kept after it. Out of the
// check's way: a read keeps one at most.
[[gnu::noinline]] uint32_t KeepNewOwedBuildState(const DocState* settings)
{
    auto& states = OwedBuildStates();
    states.emplace_back();
    std::memcpy(static_cast<void*>(&states.back().settings), settings, sizeof(DocState));
    states.back().view = CurrentView();
    sLastKept = &states.back();
    sKeptStates = static_cast<uint32_t>(states.size());
    return sKeptStates;
}

// While a read of objects holds the settings, the settings that last
// matched the last state kept (or were kept) are taken to match still; the
// view is compared every time, as plain globals have writers everywhere.
int sSettingsHolds = 0;
const DocState* sHeldSettings = nullptr;
bool sVerifyHeldSettings = false;

[[gnu::noinline]] void VerifyHeldSettings(const DocState& settings)
{
    if (SameSettings(sLastKept->settings, settings))
        return;
    std::fputs("KeepOwedBuildState: the settings changed while a read held them\n", stderr);
    std::abort();
}
}  // namespace

ScopedSettingsHeld::ScopedSettingsHeld()
{
    ++sSettingsHolds;
    sHeldSettings = nullptr;
}

ScopedSettingsHeld::~ScopedSettingsHeld()
{
    --sSettingsHolds;
    sHeldSettings = nullptr;
}

void ReleaseHeldSettings() { sHeldSettings = nullptr; }

void SetHeldSettingsVerified(bool verified) { sVerifyHeldSettings = verified; }

uint32_t KeepOwedBuildState()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 0;
    if (sLastKept && SameView(sLastKept->view)) {
        if (settings == sHeldSettings) {
            if (sVerifyHeldSettings)
                VerifyHeldSettings(*settings);
            return sKeptStates;
        }
        if (SameSettings(sLastKept->settings, *settings)) {
            if (sSettingsHolds > 0)
                sHeldSettings = settings;
            return sKeptStates;
        }
    }
    const uint32_t kept = KeepNewOwedBuildState(settings);
    if (sSettingsHolds > 0)
        sHeldSettings = settings;
    return kept;
}

struct ScopedOwedBuildState::Saved {
    DocState* settings;
    DocState current;
    OwedView view;
    uint64_t stamp;
};

ScopedOwedBuildState::ScopedOwedBuildState(const Objex* wall) : saved_(nullptr)
{
    DocState* settings = CurrentDocState();
    auto& states = OwedBuildStates();
    if (!settings || !wall || wall->owedState == 0 || wall->owedState > states.size())
        return;
    saved_ = new (std::nothrow) Saved{settings, *settings, CurrentView(), gModelChangeStamp};
    if (!saved_)
        return;
    const OwedBuildState& kept = states[wall->owedState - 1];
    ReleaseHeldSettings();
    *settings = kept.settings;
    settings->nextObjectID = wall->owedObjectID;
    settings->nextPointID = wall->owedPointID;
    SetView(kept.view);
}

ScopedOwedBuildState::~ScopedOwedBuildState()
{
    if (!saved_)
        return;
    *saved_->settings = saved_->current;
    ReleaseHeldSettings();
    SetView(saved_->view);
    gModelChangeStamp = saved_->stamp;
    delete saved_;
}

Objex* WallFootingOutline(const Objex* wall)
{
    if (!wall || wall->type != kWallObj)
        return nullptr;
    FirstBuilt3DPiece(wall);
    return wall->firstCompanion;
}

Objex* FirstBuilt3DPiece(const Objex* object)
{
    if (!object || !HasBuilt3DPieces(object->type))
        return nullptr;
    if (object->piecesPending && object->type == kWallObj) {
        // Built as the read would have built them: in its state, with the
        // identifiers it counted.
        Objex* wall = const_cast<Objex*>(object);
        wall->piecesPending = 0;
        ScopedBuilt3DPiecesNow now;
        ScopedOwedBuildState state(wall);
        gConstructionHooks.Update3DWall(wall);
        wall->owedState = 0;
    }
    if (object->piecesPending && object->type == kRoofObj) {
        // The pieces are derived from the roof's own points: building them
        // is not a change of the design, so a const roof may owe them.
        ScopedBuilt3DPiecesNow now;
        const_cast<Objex*>(object)->piecesPending = 0;
        {
            ScopedOwedBuildState state(object);
            gConstructionHooks.Update3DRoof(const_cast<Objex*>(object));
        }
        const_cast<Objex*>(object)->owedState = 0;
    }
    return static_cast<Objex*>(object->typeData);
}

Objex* FirstFramePiece(const Objex* opening)
{
    AttachmentRecord* record = GetAttachmentRecord(const_cast<Objex*>(opening));
    if (!record)
        return nullptr;
    if (opening->piecesPending) {
        // Built from the opening's own points and record, as a roof's pieces
        // are; pieces made meanwhile by another builder settle the debt.
        const_cast<Objex*>(opening)->piecesPending = 0;
        if (!record->frameList) {
            ScopedBuilt3DPiecesNow now;
            ScopedOwedBuildState state(opening);
            gConstructionHooks.BuildOwedFrame(const_cast<Objex*>(opening));
        }
        const_cast<Objex*>(opening)->owedState = 0;
    }
    return record->frameList;
}

namespace {
// The owner whose rebuild holds a ScopedBuilt3DPieceTail, and its last piece.
Objex* sTailOwner = nullptr;
Objex* sTail = nullptr;
}  // namespace

ScopedBuilt3DPieceTail::ScopedBuilt3DPieceTail(Objex* owner)
    : savedOwner(sTailOwner), savedTail(sTail)
{
    sTailOwner = owner;
    sTail = nullptr;
}

ScopedBuilt3DPieceTail::~ScopedBuilt3DPieceTail()
{
    sTailOwner = savedOwner;
    sTail = savedTail;
}

void AppendBuilt3DPiece(Objex* owner, Objex* piece)
{
    if (!owner || !piece)
        return;
    Objex* last = nullptr;
    Objex** link = reinterpret_cast<Objex**>(&owner->typeData);
    if (owner == sTailOwner && sTail && *link) {
        last = sTail;
        link = &last->next;
    }
    while (*link) {
        last = *link;
        link = &last->next;
    }
    *link = piece;
    piece->prev = last;
    piece->next = nullptr;
    piece->sourceObject = owner;
    if (owner == sTailOwner)
        sTail = piece;
}

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 5]();
    if (copy)
        std::memcpy(copy, text, length);
    return copy;
}

void DeleteFacetData(Objex* object)
{
    if (!IsMeshGroup(object) || !object->typeData)
        return;
    auto* mesh = static_cast<MeshData*>(object->typeData);
    for (FacetList* list = mesh->firstFacetList; list;) {
        FacetList* next = list->next;
        FreeFacetList(list);
        list = next;
    }
    delete[] mesh->name;
    delete mesh;
    object->typeData = nullptr;
}

void DuplicateFacetData(Objex* source, Objex* copy)
{
    if (!IsMeshGroup(source) || !copy || !source->typeData)
        return;
    const auto* from = static_cast<const MeshData*>(source->typeData);
    auto* mesh = new (std::nothrow) MeshData();
    if (!mesh)
        return;
    mesh->floatValue = from->floatValue;
    mesh->flags[0] = from->flags[0];
    mesh->flags[1] = from->flags[1];
    if (from->name) {
        const size_t length = std::strlen(from->name);
        mesh->name = new (std::nothrow) char[length + 10]();
        if (mesh->name)
            std::memcpy(mesh->name, from->name, length);
    }
    FacetList* last = nullptr;
    for (const FacetList* list = from->firstFacetList; list; list = list->next) {
        auto* facet = new (std::nothrow) FacetList(*list);
        if (!facet)
            continue;
        const size_t n = list->vertexCount > 0 ? static_cast<size_t>(list->vertexCount) : 0;
        facet->vertices = CopyArray(list->vertices, n * 3);
        facet->texCoords = CopyArray(list->texCoords, n * 2);
        facet->normals = CopyArray(list->normals, n * 3);
        // A list whose arrays could not all be copied keeps none of them, as a
        // list without vertices is stored.
        if (n && (!facet->vertices || !facet->texCoords || !facet->normals)) {
            delete[] facet->vertices;
            delete[] facet->texCoords;
            delete[] facet->normals;
            facet->vertices = facet->texCoords = facet->normals = nullptr;
            facet->vertexCount = 0;
        }
        facet->prev = last;
        facet->next = nullptr;
        if (last)
            last->next = facet;
        else
            mesh->firstFacetList = facet;
        last = facet;
    }
    copy->typeData = mesh;
}

bool IsObjectAFgProObject(Objex* object)
{
    Objex* root = GetRootObject(object);
    return IsMeshGroup(root);
}

TrimRecord* NewWallSideRecord(bool interior)
{
    auto* trim = new (std::nothrow) TrimRecord();
    if (!trim)
        return nullptr;
    if (interior)
        trim->baseKind |= 3;
    constexpr int32_t kTextures[5] = {2213, 2213, 2213, 2212, 850};
    for (int i = 0; i < 5; ++i) {
        trim->slotTextureID[i] = kTextures[i];
        trim->slotColor[i] = RGBColor{65535, 65535, 65535};
        trim->slotScale[i] = ShortPoint{100, 100};
    }
    return trim;
}
