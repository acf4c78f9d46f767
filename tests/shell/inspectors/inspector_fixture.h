#pragma once
// A document window with the inspector panel of the program, and walls and
// other objects made in code on its current floor.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "shell/core/document.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/inspector_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

class InspectorTest : public HostTest {
protected:
    void SetUp() override
    {
        StartInspectors();
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        controller->windowDidBecomeMain();
        model = document->documentModel();
        settings = model->itsDocState;
        settings->unitSystem = 3;
        inspector = InspectorController::sharedInspectorController();
        ASSERT_NE(inspector, nullptr);
        gCurTool = 200;
    }

    // An object of the type through the points (x, z), all selected or none.
    Objex* Make(int16_t type, std::initializer_list<std::pair<float, float>> points, bool selected,
                int32_t subtype = 0)
    {
        Objex* o = CreateObject(type, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                model->itsCurLayer, nullptr);
        o->subtype = subtype;
        for (const auto& [x, z] : points) {
            Poinz* p = CreatePointAt(x, 0.0f, z, o);
            p->selected = selected ? 1 : 0;
            p->startHeight = 96.0f;
            p->endHeight = 96.0f;
            p->heightD = 120.0f;
            AppendPointToObject(p, o);
        }
        AppendObjectToLayer(o, model->itsCurLayer);
        return o;
    }
    Objex* Wall(bool selected = true, int32_t style = 0)
    {
        Objex* wall = Make(kWallObj, {{0, 0}, {200, 0}}, selected, kExteriorWallSubtype);
        for (Poinz* p = wall->firstPoint; p; p = p->next)
            p->topStyle = style;
        return wall;
    }

    // Input as a person gives it, on a display that other tests share. The
    // keys and clicks go to the panel's own window through the window
    // system, so they do not depend on which window has the keyboard; the
    // panel is not made active for them: every test's document window takes
    // the keyboard when it opens, so an active panel would lose it in the
    // middle of a typed value, and the focus leaving a field ends its edit
    // half typed. Before each sequence the document window and the panel are
    // on the display and the panel is laid out; each step checks its effect,
    // so a lost event fails where it was lost.
    bool ShowInspectorForInput()
    {
        QWidget* top = inspector->window();
        if (!QTest::qWaitForWindowExposed(controller->window(), 20000))
            return false;
        if (!top->isVisible())
            inspector->show();
        top->raise();
        if (!QTest::qWaitForWindowExposed(top, 20000))
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return true;
    }
    // Chooses the item with the tag by the keys, as a person does with the
    // pop-up in focus: F4 opens its list, the arrows move to the item and
    // Return takes it (one choice, however far the item is).
    void ChooseByKeys(QComboBox* popUp, int32_t tag)
    {
        ASSERT_TRUE(ShowInspectorForInput());
        QWidget* top = inspector->window();
        ASSERT_TRUE(popUp->isVisible() && popUp->isEnabled()) << "its pane is not the one shown";
        popUp->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(top->focusWidget(), popUp);
        const int target = popUp->findData(tag);
        ASSERT_GE(target, 0) << tag;
        // The list is a window of its own, which the display may close as
        // it opens while other tests' windows come and go; then F4 again.
        QWidget* list = nullptr;
        for (int attempt = 0; attempt < 3 && !list; ++attempt) {
            ASSERT_EQ(top->focusWidget(), popUp);
            QTest::keyClick(top->windowHandle(), Qt::Key_F4);
            QCoreApplication::processEvents();
            list = QApplication::activePopupWidget();
        }
        ASSERT_NE(list, nullptr) << "the pop-up's list did not open";
        QAbstractItemView* items = popUp->view();
        while (items->currentIndex().row() != target) {
            const int before = items->currentIndex().row();
            QTest::keyClick(list->windowHandle(), before < target ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(items->currentIndex().row(), before) << "a key did not reach the list";
        }
        QTest::keyClick(list->windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "the list stayed open";
        ASSERT_EQ(popUp->currentIndex(), target);
    }
    // Clicks the button (near its left edge, where a box or a cell has its
    // mark) through the panel's window.
    void ClickOn(QAbstractButton* button)
    {
        ASSERT_TRUE(ShowInspectorForInput());
        QWidget* top = inspector->window();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << "its pane is not the one shown";
        const QPoint at = button->mapTo(top, QPoint(qMin(8, button->width() / 2), button->height() / 2));
        ASSERT_EQ(top->childAt(at), button) << "the click would land elsewhere";
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Types into a field of the panel and presses Return.
    void TypeInto(QLineEdit* field, const QString& text)
    {
        ASSERT_TRUE(ShowInspectorForInput());
        ASSERT_EQ(field->window(), inspector->window());
        TypeIntoField(field, text);
    }

    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    DocumentModel* model = nullptr;
    DocState* settings = nullptr;
    InspectorController* inspector = nullptr;
};
