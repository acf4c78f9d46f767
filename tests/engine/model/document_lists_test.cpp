/*
 * Exercises three lists that hang off the current document: plug-in data blocks, saved views and
 * custom textures. The functions under test find their list through gCurDocument, which
 * NewDocument moves to the newest document, so the order of those calls decides whose list
 * changes. ToolShell supplies the plug-in IDs a new document starts with and records the
 * DeleteTextures calls that the texture tests count. Some tests swap in a stub or a palette
 * resolver to show that calls go through the installed code.
 */
#include "engine/model/doc_state.h"
#include "engine/model/document_lists.h"
#include "engine/model/render_flags.h"
#include "tests/support/engine_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A shell whose add-on tool dispatcher knows three tools.
class ToolShell : public RecordingHooks {
public:
    void Install() override
    {
        RecordingHooks::Install();
        gShellServices.AuxletPluginIDs = [] {
            Installed<ToolShell>().OnCall("AuxletPluginIDs", {});
            return std::vector<int32_t>{118, 121, 129};
        };
    }
};

class DocumentListsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        toolShell.Install();
    }

    // Copies the values to the heap because StorePlugInData takes ownership of a unique_ptr, while
    // an initializer list's storage is temporary.
    static std::unique_ptr<uint8_t[]> Bytes(std::initializer_list<uint8_t> values)
    {
        auto data = std::make_unique<uint8_t[]>(values.size());
        std::copy(values.begin(), values.end(), data.get());
        return data;
    }

    static std::vector<int32_t> ToolIDs()
    {
        std::vector<int32_t> ids;
        for (PlugInData* record = gCurDocument->itsPlugIns; record; record = record->next)
            ids.push_back(record->toolID);
        return ids;
    }

    ToolShell toolShell;
};

// Taking the unique_ptr by value means the block is freed once the call is over, though nothing is
// stored.
void KeepNothing(std::unique_ptr<uint8_t[]>, int32_t, int32_t) {}

TEST_F(DocumentListsTest, NewDocumentHasAnEmptyBlockPerToolAndStoringReplacesTheBlock)
{
    DocumentModel* document = NewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(ToolIDs(), (std::vector<int32_t>{118, 121, 129}));
    for (PlugInData* record = document->itsPlugIns; record; record = record->next) {
        EXPECT_EQ(record->length, 0);
        EXPECT_EQ(record->data, nullptr);
    }
    EXPECT_EQ(document->itsPlugIns->next->prev, document->itsPlugIns);

    // The second store for 121 replaces the three bytes with two, and 133, which has no block yet,
    // gets a new one at the end.
    StorePlugInData(Bytes({1, 2, 3}), 3, 121);
    StorePlugInData(Bytes({9, 8}), 2, 121);
    StorePlugInData(Bytes({7}), 1, 133);
    EXPECT_EQ(ToolIDs(), (std::vector<int32_t>{118, 121, 129, 133}));
    const PlugInData* block = document->itsPlugIns->next;
    ASSERT_EQ(block->length, 2);
    EXPECT_EQ(block->data[0], 9);
    EXPECT_EQ(block->data[1], 8);

    {
        ScopedReplacement<void(std::unique_ptr<uint8_t[]>, int32_t, int32_t)> tool(StorePlugInData, &KeepNothing);
        // Normally 140 would add a record and 118 would fill an empty one, so the unchanged IDs
        // and the length of 0 below show that both calls went to the stub.
        StorePlugInData(Bytes({5}), 1, 140);
        StorePlugInData(Bytes({5}), 1, 118);
    }
    EXPECT_EQ(ToolIDs(), (std::vector<int32_t>{118, 121, 129, 133}));
    EXPECT_EQ(document->itsPlugIns->length, 0);

    DeletePlugInDataList();
    EXPECT_EQ(document->itsPlugIns, nullptr);
    // Appending starts a new list from the empty head, and 109 is accepted although the dispatcher
    // does not list it.
    AppendPlugInDataToList(109);
    EXPECT_EQ(ToolIDs(), std::vector<int32_t>{109});
}

TEST_F(DocumentListsTest, WithoutADocumentNothingIsKept)
{
    StorePlugInData(Bytes({1}), 1, 118);
    EXPECT_EQ(AppendPlugInDataToList(118), nullptr);
    EXPECT_EQ(AddLiveViewsListEntry(), nullptr);
    EXPECT_EQ(CountLiveViewsList(), 0);
    SetCurrentLiveView(1);
    UpdateCurrentLiveView();
    char path[] = "C:\\pics\\oak.jpg";
    EXPECT_EQ(NewCustomTextureID(path), 0);
    EXPECT_EQ(gCurrentPhotoTextureID, kFirstCustomTextureID);
    EXPECT_EQ(GetCustomTextureIDPath(kFirstCustomTextureID), nullptr);
    DeleteCustomTextureList();
    EXPECT_EQ(toolShell.CountCalls("DeleteTextures"), 0);
}

TEST_F(DocumentListsTest, SavedViewsCopyTheSettingsBothWays)
{
    DocumentModel* document = NewDocument();
    DocState* settings = document->itsDocState;
    settings->viewAngle = 30.0f;
    settings->setting329 = 2400.0f;
    // The wire setting lives in a global, not in the settings record, yet a view saves and
    // restores it too.
    gTexturedWire = 1;
    LiveViewsList* first = AddLiveViewsListEntry();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "");
    EXPECT_EQ(first->viewAngle, 30.0f);
    EXPECT_EQ(first->setting329, 2400.0f);
    EXPECT_EQ(first->texturedWire, 1);
    std::strcpy(first->name, "Front");

    settings->viewAngle = 60.0f;
    settings->viewPoint = {10.0f, 20.0f};
    gTexturedWire = 0;
    LiveViewsList* second = AddLiveViewsListEntry();
    std::strcpy(second->name, "Back");
    EXPECT_EQ(CountLiveViewsList(), 2);
    EXPECT_EQ(GetLiveViewFromName("Back"), second);
    EXPECT_EQ(GetLiveViewFromName("back"), nullptr) << "names compare exactly";

    // Indices outside the list change nothing.
    gRefreshRender = 0;
    // Indices count from 1. With two views, 0 and 3 are the nearest values outside the list.
    for (int32_t index : {0, 3, -1}) {
        SetCurrentLiveView(index);
        EXPECT_EQ(settings->viewAngle, 60.0f) << index;
        EXPECT_STREQ(settings->currentLiveViewName, "") << index;
    }
    EXPECT_EQ(gRefreshRender, 0);

    // Copies the first view back: the angle goes from 60 to 30 and the wire flag from 0 to 1, the
    // view's name becomes current and a render refresh is requested.
    SetCurrentLiveView(1);
    EXPECT_EQ(settings->viewAngle, 30.0f);
    EXPECT_EQ(gTexturedWire, 1);
    EXPECT_STREQ(settings->currentLiveViewName, "Front");
    EXPECT_EQ(gRefreshRender, 1);

    // Updating runs the other way and finds its target by the stored name, here "Front", so the
    // second view stays as it was.
    settings->sunAzimuth = 123.0f;
    UpdateCurrentLiveView();
    EXPECT_EQ(first->sunAzimuth, 123.0f);
    EXPECT_NE(second->sunAzimuth, 123.0f);

    // No view has the current name: nothing changes.
    const float secondAzimuth = second->sunAzimuth;
    std::strcpy(settings->currentLiveViewName, "Side");
    settings->sunAzimuth = 45.0f;
    UpdateCurrentLiveView();
    EXPECT_EQ(first->sunAzimuth, 123.0f);
    EXPECT_EQ(second->sunAzimuth, secondAzimuth);
}

TEST_F(DocumentListsTest, DeletingViewsTouchesOnlyTheCurrentDocumentsList)
{
    DocumentModel* other = NewDocument();
    LiveViewsList* foreign = AddLiveViewsListEntry();
    DocumentModel* document = NewDocument();
    LiveViewsList* a = AddLiveViewsListEntry();
    LiveViewsList* b = AddLiveViewsListEntry();
    LiveViewsList* c = AddLiveViewsListEntry();

    DeleteLiveViewsListEntry(foreign);
    EXPECT_EQ(other->itsLiveViews, foreign);
    // Removing the middle entry must join its neighbours in both directions; removing the head
    // below must also move the document's list pointer.
    DeleteLiveViewsListEntry(b);
    EXPECT_EQ(CountLiveViewsList(), 2);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    DeleteLiveViewsListEntry(a);
    EXPECT_EQ(document->itsLiveViews, c);
    EXPECT_EQ(c->prev, nullptr);
    DeleteLiveViewsList();
    EXPECT_EQ(document->itsLiveViews, nullptr);
    EXPECT_EQ(CountLiveViewsList(), 0);
}

TEST_F(DocumentListsTest, CustomTextureIdentifiersAreUniqueInARun)
{
    DocumentModel* first = NewDocument();
    char oak[] = "C:\\Pictures\\Oak.jpg";
    EXPECT_EQ(NewCustomTextureID(oak), 20000);
    EXPECT_STREQ(oak, "C:/Pictures/Oak.jpg") << "slashes replace backslashes in place";
    std::string sameInOtherCase = "c:\\pictures\\OAK.JPG";
    // The path matches after its backslashes are replaced and case is ignored, so the first entry
    // is found and no new identifier is spent.
    EXPECT_EQ(NewCustomTextureID(sameInOtherCase), 20000);
    EXPECT_EQ(IsTexturePathLoaded("C:/PICTURES/oak.jpg"), 20000);
    // This lookup ignores case but does not convert slashes, so the caller must pass forward ones.
    EXPECT_EQ(IsTexturePathLoaded("C:\\Pictures\\Oak.jpg"), 0);
    EXPECT_STREQ(GetCustomTextureIDPath(20000), "C:/Pictures/Oak.jpg");
    EXPECT_EQ(NewCustomTextureID(static_cast<char*>(nullptr)), 0);

    NewDocument();
    char pine[] = "pine.png";
    char oakAgain[] = "C:/Pictures/Oak.jpg";
    EXPECT_EQ(NewCustomTextureID(pine), 20001) << "the counter is shared by every document";
    EXPECT_EQ(NewCustomTextureID(oakAgain), 20002) << "each document keeps its own list";
    EXPECT_EQ(GetCustomTextureIDPath(20000), nullptr);

    // Neither the explicit 20010 nor the refused null path moves the shared counter, which stays
    // at 20003 after handing out 20002.
    ASSERT_NE(AddCustomTextureID(20010, "x.jpg"), nullptr);
    EXPECT_EQ(AddCustomTextureID(20011, nullptr), nullptr);
    EXPECT_EQ(gCurrentPhotoTextureID, 20003);

    toolShell.Clear();
    DeleteCustomTextureList();
    // One call carries the whole list, in list order, and the first document's list is left alone.
    ASSERT_EQ(toolShell.CountCalls("DeleteTextures"), 1);
    EXPECT_EQ(toolShell.calls().back().detail, "20001 20002 20010");
    EXPECT_EQ(gCurDocument->itsCustomTextureList, nullptr);
    EXPECT_NE(first->itsCustomTextureList, nullptr);
}

void DrawNoTextures() {}

TEST_F(DocumentListsTest, ReleasingTexturesKeepsTheListAndToolsMayDoNothing)
{
    DocumentModel* document = NewDocument();
    AddCustomTextureID(20005, "a.jpg");
    DeleteAllCachedCustomTextures();
    EXPECT_EQ(toolShell.CountCalls("DeleteTextures"), 1);
    EXPECT_NE(document->itsCustomTextureList, nullptr);
    {
        // DeleteCustomTextureList releases textures through DeleteAllCachedCustomTextures, so the
        // stub keeps the count at 1 while the list itself is still emptied.
        ScopedReplacement<void()> tool(DeleteAllCachedCustomTextures, &DrawNoTextures);
        DeleteCustomTextureList();
    }
    EXPECT_EQ(toolShell.CountCalls("DeleteTextures"), 1);
    EXPECT_EQ(document->itsCustomTextureList, nullptr);
}

// A palette whose only entry (reference -1001) is a custom picture.
int32_t PaletteOfOne(int32_t textureID)
{
    if (textureID == -1001)
        return 20007;
    // Other references from -1999 to -1001 are empty entries and give 0; IDs outside that range
    // pass unchanged.
    return textureID >= -1999 && textureID <= -1001 ? 0 : textureID;
}

TEST_F(DocumentListsTest, PaletteReferencesResolveThroughTheInstalledPaletteCode)
{
    NewDocument();
    AddCustomTextureID(20007, "brick.jpg");
    EXPECT_EQ(ResolvePaletteTextureID(-1001), 0) << "an empty palette entry names nothing";
    EXPECT_EQ(ResolvePaletteTextureID(-1000), -1000);
    EXPECT_EQ(ResolvePaletteTextureID(-2000), -2000);
    // The destructor removes the resolver even when an ASSERT leaves the test early; otherwise it
    // would stay set for later tests.
    struct Installed {
        Installed() { SetPaletteTextureResolver(&PaletteOfOne); }
        ~Installed() { SetPaletteTextureResolver(nullptr); }
    } palette;
    EXPECT_STREQ(GetCustomTextureIDPath(-1001), "brick.jpg");
    // The reference is resolved before the record is made, so 20007 is stored instead of -1001. An
    // ID already in the list is not refused.
    const CustomTextureIDList* record = AddCustomTextureID(-1001, "again.jpg");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->textureID, 20007);
    EXPECT_EQ(ResolvePaletteTextureID(1158), 1158);
}

}  // namespace
