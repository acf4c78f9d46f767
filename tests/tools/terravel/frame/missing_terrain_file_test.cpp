// The question for a named terrain file that cannot be found: its texts, and
// Cancel leaves an empty terrain whose plot grows to hold the drawing.

#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "shell/core/document.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/terravel/terrain_launch.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Checks the wording of the question about a missing terrain file and the plot that remains after
// Cancel. The question is modal and blocks its caller, so a timer armed beforehand reads the texts
// and dismisses the box from inside the dialog's event loop. The comparisons follow once the call
// has returned.
class MissingTerrainFileTest : public HostTest {};

TEST_F(MissingTerrainFileTest, CancelLeavesAnEmptyPlotFittedToTheDrawing)
{
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    gCurDocument = design->documentModel();
    DocState* s = CurrentDocState();
    // The plot ends at 600 on each side while the line reaches 3000, so the bounds checks can pass
    // only if the plot has grown.
    s->lotBounds = {-600.0f, -600.0f, 600.0f, 600.0f};
    BuildLine(-3000.0f, 0.0f, 3000.0f, 0.0f, gCurDocument->itsCurLayer, true);

    QString text;
    QString informative;
    QStringList buttons;
    // Must be armed before the blocking call. Capturing the locals by reference works because they
    // outlive the dialog.
    QTimer::singleShot(200, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no message box up, the strings stay empty and the text comparisons fail.
        if (!box)
            return;
        text = box->text();
        informative = box->informativeText();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        // Escape is the Cancel of the question.
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    });
    AskMissingTopoFile("/nowhere/hill.qto");
    EXPECT_EQ(text, QStringLiteral("The topography file 'hill.qto' could not be found.  Would you like to load a new "
                                   "topography file?"));
    EXPECT_EQ(informative,
              QStringLiteral("If you choose not to load a new file you will be presented with a blank design."));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Load New File..."), QStringLiteral("Cancel")}));
    EXPECT_LE(CurrentDocState()->lotBounds.floatLeft, -3000.0f) << "the plot holds the drawing";
    EXPECT_GE(CurrentDocState()->lotBounds.floatRight, 3000.0f);
    DeleteLayerObjects(gCurDocument->itsCurLayer);
}

}  // namespace
