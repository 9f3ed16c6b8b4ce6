// Checks every window owes its users: each control the keyboard can reach has an accessible name, and
// the keyboard reaches the controls in a given order.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <ostream>

#include "ui/accessible_names.h"

// Qt texts in test failures as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace zav::test {

// The controls below `window` that take the keyboard's focus but have no accessible name, as
// "objectName (class)". Parts of other controls (a combo box's text box, a list's viewport) are left out:
// their control speaks for them.
inline QStringList UnnamedControls(QWidget* window) {
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != window) continue;  // not popups of its own
        QWidget* parent = w->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent) ||
            (parent && qobject_cast<QAbstractScrollArea*>(parent->parentWidget())))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << w->objectName() + " (" + w->metaObject()->className() + ")";
    }
    return unnamed;
}

// The object names of the named controls that Tab visits from `first`, in order, as far as the chain
// returns to `first` (only shown, enabled controls that take the focus by Tab; unnamed ones are skipped).
inline QStringList TabOrder(QWidget* first) {
    QStringList order;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->objectName().isEmpty() &&
            !w->objectName().startsWith("qt_"))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != first);
    return order;
}

// The key a caption's mnemonic stands for, in lower case; a null character when the caption has none
// ("&&" is a plain "&").
inline QChar MnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

// What the keyboard reaches directly in `window` as it is shown now (a tab page's controls only while
// the tab is shown): every button, tab and menu item needs a mnemonic (a picture button or a tool bar
// button a shortcut; a check box without a caption is named by the row it stands in), and no two of
// them share a key. Menu items count within their menu. Returns the problems found.
inline QStringList KeyboardProblems(QWidget* window) {
    QStringList problems;
    QMap<QString, QStringList> reached;  // key -> controls
    auto shown = [window](QWidget* w) { return w == window || w->isVisibleTo(window); };
    auto mnemonic = [&](const QString& caption, const QString& control) {
        const QChar key = MnemonicOf(caption);
        if (key.isNull())
            problems << "no mnemonic: " + control + " \"" + caption + "\"";
        else
            reached[QString("Alt+") + key.toUpper()] << control;
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!shown(b) || b->window() != window || qobject_cast<QTabBar*>(b->parentWidget())) continue;
        if (b->objectName().startsWith("qt_")) continue;  // parts of other controls
        const QString name = b->objectName().isEmpty() ? b->metaObject()->className() : b->objectName();
        auto* tool = qobject_cast<QToolButton*>(b);
        if (tool && tool->defaultAction()) {
            const QKeySequence shortcut = tool->defaultAction()->shortcut();
            if (shortcut.isEmpty())
                problems << "no shortcut: " + name;
            else
                reached[shortcut.toString()] << name;
            continue;
        }
        if (b->text().isEmpty()) {
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
            if (b->shortcut().isEmpty())
                problems << "no shortcut: " + name;
            else
                reached[b->shortcut().toString()] << name;
            continue;
        }
        mnemonic(b->text(), name);
    }
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        if (shown(bar))
            for (int i = 0; i < bar->count(); ++i) mnemonic(bar->tabText(i), "tab " + PlainCaption(bar->tabText(i)));
    for (QLabel* label : window->findChildren<QLabel*>())
        if (shown(label) && label->buddy() && !MnemonicOf(label->text()).isNull())
            mnemonic(label->text(), "label " + label->text());
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        for (QAction* top : main->menuBar()->actions()) {
            mnemonic(top->text(), "menu " + top->text());
            QMap<QChar, QStringList> items;
            for (QAction* item : top->menu()->actions()) {
                if (item->isSeparator()) continue;
                const QChar key = MnemonicOf(item->text());
                if (key.isNull())
                    problems << "no mnemonic: menu item " + item->text();
                else
                    items[key] << item->text();
            }
            for (auto it = items.begin(); it != items.end(); ++it)
                if (it.value().size() > 1) problems << "one key in menu " + top->text() + ": " + it.value().join(", ");
        }
    }
    for (auto it = reached.begin(); it != reached.end(); ++it)
        if (it.value().size() > 1) problems << it.key() + " reaches " + it.value().join(", ");
    return problems;
}

// Controls that would be read by what they hold rather than by a name: every shown text box, combo box
// and list needs an accessible name of its own (a combo box without one is read as its current choice).
inline QStringList ControlsReadByValue(QWidget* window) {
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        bool part = false;  // a part of a list, combo box or spin box speaks through its control
        for (QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget())
            part = part || qobject_cast<QAbstractItemView*>(up) || qobject_cast<QComboBox*>(up) ||
                   qobject_cast<QAbstractSpinBox*>(up);
        if (part) continue;
        const bool input = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                           (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                            !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
        if (input && w->accessibleName().trimmed().isEmpty())
            found << w->objectName() + " (" + w->metaObject()->className() + ")";
    }
    return found;
}

// Captions not tied to their field: a label in a form's label column, a grid's first column beside a
// field, or ending in ":", needs the field as its buddy, and the field is named by the caption.
inline QStringList UntiedLabels(QWidget* window) {
    QList<QLabel*> captions;
    auto isField = [](QWidget* w) {
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
    };
    for (QFormLayout* form : window->findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole))
                if (auto* label = qobject_cast<QLabel*>(item->widget())) captions << label;
    for (QGridLayout* grid : window->findChildren<QGridLayout*>())
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLayoutItem* first = grid->itemAtPosition(row, 0);
            QLayoutItem* second = grid->itemAtPosition(row, 1);
            auto* label = first ? qobject_cast<QLabel*>(first->widget()) : nullptr;
            if (label && second && second->widget() && isField(second->widget())) captions << label;
        }
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text().trimmed().endsWith(':')) captions << label;
    QStringList untied;
    for (QLabel* label : captions) {
        if (label->window() != window || !label->isVisibleTo(window) || label->text().trimmed().isEmpty()) continue;
        QWidget* field = label->buddy();
        if (!field)
            untied << "no field: " + label->text();
        else if (field->accessibleName() != PlainCaption(label->text()))
            untied << "field " + field->objectName() + " named \"" + field->accessibleName() + "\", not \"" +
                          PlainCaption(label->text()) + "\"";
    }
    untied.removeDuplicates();
    return untied;
}

}  // namespace zav::test
