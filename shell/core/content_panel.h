#pragma once
// What the core knows of the content panel. The panel itself lives in
// shell/inspectors, a layer above the core that the host and the tool
// programs link; it registers its maker with the application delegate
// (AppController::registerPanelMaker) and the core reaches it only through
// this interface: the engine's questions about the user's library choice,
// the command handler's switch to the plants page, and the trim rebuild when
// another document window becomes the main one.

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

class ContentCategoryItem;
struct Objex;
struct SymEntryInfo;

class ContentPanel {
public:
    virtual ~ContentPanel() = default;
    // The page shown, 0 to 8 (ContentCategoryType).
    virtual int32_t selectedCategory() = 0;
    // The category node of the outline's selected row; null when none.
    virtual ContentCategoryItem* selectedCategoryItem() = 0;
    // The entry selected in the grid; null when the grid shows no category,
    // the category has no entries or its selection is past them.
    virtual const SymEntryInfo* selectedSymEntry() = 0;
    // Shows page `page` and selects its first leaf category; a page outside
    // 0 to 8 changes nothing. The flag is taken and not used.
    virtual void selectCategoryFirstSymEntry(int32_t page, bool firstSymEntry) = 0;
    // Enables or disables the library pop-up; the panel never changes it
    // by itself.
    virtual void setCategorySelectionAbility(bool enabled) = 0;
    // The grid rebuilds its previews and redraws.
    virtual void refreshContentView() = 0;
    // Shows the panel on the plants page with the category and entry of the
    // plant object selected; an alert on the main document window when they
    // cannot be found. Nothing for a null object or one without points.
    virtual void locatePlantForObject(const Objex* object) = 0;
    // The frames of the scroll views around the outline and around the
    // grid; nothing while the panel's controls are not made.
    virtual std::optional<QRect> categoryPanelFrame() = 0;
    virtual std::optional<QRect> contentPanelFrame() = 0;
};

// The delegate's content panel; null without a delegate or before a panel
// was registered.
ContentPanel* SharedContentPanel();

// The numbered trim category shown, rebuilt: its previews follow the
// current document's measurement system. Nothing for any other category.
void RebuildShownTrimCategory();

// At quit: the panel's two frames go into the preferences
// ("CategoryPanelFrameKey", "ContentPanelFrameKey") for its next start.
void StoreContentPanelFrames();

// A rectangle as the preferences keep it, "{{x, y}, {width, height}}", and
// back; nothing for a text of another form.
QString RectText(const QRect& rect);
std::optional<QRect> RectFromText(const QString& text);
