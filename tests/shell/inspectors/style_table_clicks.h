#pragma once
// A click on a row of a pane's style table through the panel's window, as a
// person makes it, with the panel raised first (the content panel may have
// come forward over it). The click goes to the panel's window whichever
// window holds the keys.

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

inline void ClickStyleRow(QWidget* top, QListWidget* table, int row)
{
    top->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    table->scrollToItem(table->item(row));
    QCoreApplication::processEvents();
    const QRect rect = table->visualItemRect(table->item(row));
    ASSERT_TRUE(table->viewport()->rect().contains(rect.center())) << row;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, table->viewport()->mapTo(top, rect.center()));
    QCoreApplication::processEvents();
}
