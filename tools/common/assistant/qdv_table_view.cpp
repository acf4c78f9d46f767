/*
 * Makes the enabled state decide both the text colour and whether input reaches QTableView. A
 * change of state repaints through recolourText, and the event handlers test the state at each
 * event. Refused events are accepted, not ignored, so that they do not pass on to the parent
 * widget.
 */
#include "tools/common/assistant/qdv_table_view.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

QDVTableView::QDVTableView(QWidget* parent) : QTableView(parent) { recolourText(); }

void QDVTableView::recolourText()
{
    QPalette colours = palette();
    const QColor text = isEnabled() ? QColor(Qt::black) : disabledTextColor();
    // All three groups get the same colour, so a window losing focus does not alter the text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Text, text);
    setPalette(colours);
    viewport()->update();
}

void QDVTableView::changeEvent(QEvent* event)
{
    // setPalette raises a change event of its own, but of another type, so the test below keeps
    // recolourText from calling itself again.
    QTableView::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        recolourText();
}

void QDVTableView::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled())
        QTableView::mousePressEvent(event);
    else
        event->accept();
}

void QDVTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isEnabled())
        QTableView::mouseDoubleClickEvent(event);
    else
        event->accept();
}

void QDVTableView::keyPressEvent(QKeyEvent* event)
{
    if (isEnabled())
        QTableView::keyPressEvent(event);
    // Return ends the typing of a value (the editor commits it); it must not
    // go on to press the window's default button as well.
    if (!isEnabled() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}
