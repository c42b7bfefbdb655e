// Keys typed as a user types them, written as one line: blanks separate the steps, each a
// key sequence as Qt spells it ("F2", "Del", "Ctrl+Alt+C", "Shift+Tab") or a text in single
// quotes typed character by character ('Order Line'). Every step goes to the widget that has
// the focus at that moment, so the script also shows where the focus goes.
//
//   keys("F2 Ctrl+A 'Customer' Return");
#pragma once

#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::testing {

inline void keys(const QString& script) {
    for (qsizetype i = 0; i < script.size();) {
        if (script[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus for " << script.mid(i).toStdString();
        if (script[i] == QLatin1Char('\'')) {
            const qsizetype end = script.indexOf(QLatin1Char('\''), i + 1);
            ASSERT_GT(end, i) << "unclosed text in " << script.toStdString();
            for (QChar c : script.mid(i + 1, end - i - 1)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(QApplication::focusWidget(), &press);
            }
            i = end + 1;
            continue;
        }
        qsizetype end = script.indexOf(QLatin1Char(' '), i);
        if (end < 0) end = script.size();
        const QKeySequence sequence = QKeySequence::fromString(script.mid(i, end - i));
        ASSERT_EQ(sequence.count(), 1) << "not a key: " << script.mid(i, end - i).toStdString();
        QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
        i = end;
    }
}

}  // namespace velmora::testing
