/*
 * Reaches the registered panel through the application delegate, to rebuild a trim category or
 * save the panel's frames, and converts rectangles to and from their stored text.
 */
#include "shell/core/content_panel.h"

#include "shell/core/app_controller.h"
#include "shell/core/preferences.h"
#include "shell/library/content_library_manager.h"

#include <QRegularExpression>
#include <QSettings>

ContentPanel* SharedContentPanel()
{
    AppController* app = AppController::sharedAppController();
    // The cast also gives null when no panel is registered.
    return app ? dynamic_cast<ContentPanel*>(app->panel(AppController::kContentLibrary)) : nullptr;
}

void RebuildShownTrimCategory()
{
    ContentPanel* panel = SharedContentPanel();
    ContentCategoryItem* item = panel ? panel->selectedCategoryItem() : nullptr;
    if (!item || item->categoryType() != kTrimCategory)
        return;
    // Other library types on the trim page are left as they are. The entry list is rebuilt before
    // the view refreshes, so that the grid draws the new entries.
    switch (item->libraryType()) {
    case 12:
    case 14:
    case 16:
    case 17:
        ContentLibraryManager::sharedContentLibraryManager().rebuildSymEntryListForItem(*item);
        panel->refreshContentView();
        break;
    default: break;
    }
}

void StoreContentPanelFrames()
{
    ContentPanel* panel = SharedContentPanel();
    if (!panel)
        return;
    const std::optional<QRect> category = panel->categoryPanelFrame();
    const std::optional<QRect> content = panel->contentPanelFrame();
    // Both frames are written or neither, so the stored pair stays from one moment.
    if (!category || !content)
        return;
    QSettings settings;
    settings.setValue(QLatin1String(QDVCategoryPanelFrameKey), RectText(*category));
    settings.setValue(QLatin1String(QDVContentPanelFrameKey), RectText(*content));
}

QString RectText(const QRect& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

std::optional<QRect> RectFromText(const QString& text)
{
    // Positions may be negative, sizes may not. Decimals are accepted and rounded: "{{-3.6, 10},
    // {200, 150.4}}" gives x -4, y 10, width 200, height 150.
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*\{\s*\{\s*(-?\d+(?:\.\d*)?)\s*,\s*(-?\d+(?:\.\d*)?)\s*\}\s*,\s*\{\s*(\d+(?:\.\d*)?)\s*,\s*(\d+(?:\.\d*)?)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QRect(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()),
                 qRound(match.captured(3).toDouble()), qRound(match.captured(4).toDouble()));
}
