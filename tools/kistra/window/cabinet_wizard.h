#pragma once
// The cabinet wizard's five pages in the shared assistant frame:
// Introduction, Cabinet Style, Cabinet Angle, Cabinet Measurements, Finish.
// The pages edit WizardCabinet; Finish makes the tool's cabinet from it,
// Cancel leaves the cabinet as it was.

#include "tools/common/assistant/assistant_controller.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CabinetAssistantPages : public AssistantPages {
public:
    enum { kMetricsLengthFields = 12 };
    CabinetAssistantPages();
    ~CabinetAssistantPages() override;

    QString windowTitle() const override;
    const std::vector<AssistantPage>& pageTable() const override { return table_; }
    void initializePages() override;
    void pageContinued() override {}
    void pageWillChange(int16_t from, int16_t to) override;
    void finish() override;
    void cancel() override {}

    // The style page.
    void initializeStyleControls();
    void styleButtonsChanged();
    QButtonGroup* styleButtons() const { return styleButtons_; }
    // The angle page.
    void initializeAngleControls();
    void updateAngle();
    QLineEdit* angleText() const { return angleText_; }
    // The measurements page.
    void initializeMetricsControls();
    void updateUserMetrics();
    QLineEdit* metricsField(int index) const { return lengths_[index]; }
    QLineEdit* numDoorsText() const { return numDoorsText_; }
    QCheckBox* includeDrawersButton() const { return includeDrawersButton_; }
    QCheckBox* includeBackSplashButton() const { return includeBackSplashButton_; }
    QComboBox* trimStylePopUpButton() const { return trimStylePopUpButton_; }

private:
    std::vector<AssistantPage> table_;
    QButtonGroup* styleButtons_ = nullptr;
    QLabel* styleImageView_ = nullptr;
    QLineEdit* angleText_ = nullptr;
    std::array<QLineEdit*, kMetricsLengthFields> lengths_{};
    QLineEdit* numDoorsText_ = nullptr;
    QCheckBox* includeDrawersButton_ = nullptr;
    QCheckBox* includeBackSplashButton_ = nullptr;
    QComboBox* trimStylePopUpButton_ = nullptr;
    QLabel* metricsImageView_ = nullptr;
    std::vector<QWidget*> views_;
};

// The frame's pages of this tool (MakeAssistantPages).
std::unique_ptr<AssistantPages> MakeCabinetAssistantPages();

// The wizard from a zeroed working copy, modal; the dimension controls are
// refreshed when it ends.
void ShowCabinetWizard();
