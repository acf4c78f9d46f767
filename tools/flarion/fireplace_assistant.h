#pragma once
// The fireplace tool's assistant (tools/common/assistant): an introduction,
// the style page, the measurement page, the chimney page and a finish page.
// The pages write straight into gCurFireplace; nothing is built and no undo
// is recorded until Finish builds the fireplace from the record. The rows
// each style shows come from fireplace_assistant_rows.h.

#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/assistant/assistant_table_source.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QButtonGroup;
class QStackedWidget;
namespace Ui {
class FireplaceAssistantPages;
}

class StylePageController {
public:
    explicit StylePageController(Ui::FireplaceAssistantPages& ui);
    QWidget* pageView() const;
    // The picture of the current fireplace's style; the radio cells are left
    // as they are (the frame adopts their style on the next Continue).
    void initializeControls();
    int16_t selectedStyle() const;
    void styleButtonsChanged();
    QButtonGroup* styleButtons() const { return styleButtons_; }

private:
    void showPicture(int style);
    Ui::FireplaceAssistantPages& ui_;
    QButtonGroup* styleButtons_;
};

class MeasurementPageController : public AssistantTablePage {
public:
    explicit MeasurementPageController(Ui::FireplaceAssistantPages& ui);
    QWidget* pageView() const;
    void initializeControls();

    // The table's data source: the rows of the selected face.
    int numberOfRowsInTableView() const override;
    QVariant objectValue(int column, int row) const override;
    void setObjectValue(const QVariant& value, int column, int row) override;
    void updateAllValues();

    void facePopUpButtonChanged();
    void includeHearthButtonChanged();
    void includeMantleButtonChanged();
    // The face whose rows the table shows (the tag of the pop-up's item).
    int selectedFace() const;

private:
    // Face 1 is the right face of the peninsula and the back face otherwise.
    const QStringList* labelsOfFace(int face) const;
    const std::vector<float>* valuesOfFace(int face) const;
    QStringList* labelsOfFace(int face)
    {
        return const_cast<QStringList*>(std::as_const(*this).labelsOfFace(face));
    }
    std::vector<float>* valuesOfFace(int face)
    {
        return const_cast<std::vector<float>*>(std::as_const(*this).valuesOfFace(face));
    }
    void fillValues(int face);

    Ui::FireplaceAssistantPages& ui_;
    QStringList frontFaceComponentArray_, backFaceComponentArray_, leftFaceComponentArray_, rightFaceComponentArray_;
    std::vector<float> frontFaceValueArray_, backFaceValueArray_, leftFaceValueArray_, rightFaceValueArray_;
    AssistantTableSource* source_;
};

class ChimneyPageController : public AssistantTablePage {
public:
    explicit ChimneyPageController(Ui::FireplaceAssistantPages& ui);
    QWidget* pageView() const;
    void initializeControls();

    int numberOfRowsInTableView() const override;
    QVariant objectValue(int column, int row) const override;
    void setObjectValue(const QVariant& value, int column, int row) override;
    void updateAllValues();

    void includeChimneyButtonChanged();
    void includePrimaryPotButtonChanged();
    void includeSecondaryPotButtonChanged();

private:
    void updateValueList();
    void enableChimneyControls(bool on);

    Ui::FireplaceAssistantPages& ui_;
    QStringList chimneyComponentArray_;
    std::vector<float> chimneyValueArray_;
    AssistantTableSource* source_;
};

class FireplaceAssistantPages : public AssistantPages {
public:
    FireplaceAssistantPages();
    ~FireplaceAssistantPages() override;

    QString windowTitle() const override;
    const std::vector<AssistantPage>& pageTable() const override { return pageTable_; }
    void initializePages() override;
    // A style other than the record's takes its defaults, and the
    // measurement and chimney pages start again from them.
    void pageContinued() override;
    // The fireplace built from the record, as a new untitled design with a
    // fresh undo history.
    void finish() override;
    void cancel() override;

    StylePageController& stylePageController() { return *style_; }
    MeasurementPageController& measurementPageController() { return *measurement_; }
    ChimneyPageController& chimneyPageController() { return *chimney_; }
    Ui::FireplaceAssistantPages& form() { return *ui_; }

private:
    std::unique_ptr<QStackedWidget> container_;
    std::unique_ptr<Ui::FireplaceAssistantPages> ui_;
    std::unique_ptr<IntroPageController> intro_;
    std::unique_ptr<StylePageController> style_;
    std::unique_ptr<MeasurementPageController> measurement_;
    std::unique_ptr<ChimneyPageController> chimney_;
    std::unique_ptr<FinishPageController> finish_;
    std::vector<AssistantPage> pageTable_;
};

// The MakeAssistantPages slot of the tool.
std::unique_ptr<AssistantPages> MakeFireplaceAssistantPages();

// The typed text a dimension cell hands the length reader: at most 254
// characters of it.
QByteArray TypedLengthText(const QString& text);
