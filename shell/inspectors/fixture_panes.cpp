#include "shell/inspectors/fixture_panes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "shell/inspectors/detail_panes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QWidget>

namespace {

constexpr int kPaneWidth = 260;
// The codes the component trackers tell apart; any other places the first.
constexpr std::initializer_list<int32_t> kThreeStyles = {8, 9, 10};
constexpr std::initializer_list<int32_t> kTwoStyles = {8, 9};

}  // namespace

StyleToolPane::StyleToolPane(const char* interfaceName, const char* popUpName, int32_t DocState::*style,
                             std::initializer_list<int32_t> tags)
    : PaneBase(interfaceName), style_(style)
{
    stylePopUpButton = new QComboBox(view());
    stylePopUpButton->setObjectName(QLatin1String(popUpName));
    int number = 1;
    for (int32_t tag : tags)
        stylePopUpButton->addItem(Tr("Style %1").arg(number++), tag);
    auto* form = new QFormLayout(view());
    form->addRow(Tr("Style:"), stylePopUpButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(stylePopUpButton, &QComboBox::activated, this, [this] { stylePopUpButtonChanged(); });
}

void StyleToolPane::updateToolProperties()
{
    if (const DocState* s = CurrentDocState())
        SelectItemWithTag(stylePopUpButton, s->*style_);
}

void StyleToolPane::stylePopUpButtonChanged()
{
    if (DocState* s = CurrentDocState(); s && stylePopUpButton->currentIndex() >= 0)
        s->*style_ = stylePopUpButton->currentData().toInt();
}

Recept1InspectorController::Recept1InspectorController()
    : StyleToolPane("Recept1Inspector", "receptStylePopUpButton", &DocState::receptacleStyle, kThreeStyles)
{
}
Recept2InspectorController::Recept2InspectorController()
    : StyleToolPane("Recept2Inspector", "receptStylePopUpButton", &DocState::receptacleStyle2, kTwoStyles)
{
}
Switch1InspectorController::Switch1InspectorController()
    : StyleToolPane("Switch1Inspector", "switchStylePopUpButton", &DocState::switchStyle, kThreeStyles)
{
}
Switch2InspectorController::Switch2InspectorController()
    : StyleToolPane("Switch2Inspector", "switchStylePopUpButton", &DocState::switchStyle2, kTwoStyles)
{
}
