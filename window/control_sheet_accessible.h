#pragma once

#include <unordered_map>

#include <QAccessibleWidget>
#include <QPointer>

class ControlSheet;

// What assistive technology sees of a ControlSheet: one child per control, in
// creation order. A label's name is its text; an icon's name is its item's
// name. A view holds tens of thousands of controls, so each child's interface
// is made only when it is first asked for.
class ControlSheetAccessible : public QAccessibleWidget {
public:
    explicit ControlSheetAccessible(ControlSheet *sheet);
    ~ControlSheetAccessible() override;

    // For QAccessible::installFactory.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    ControlSheet *sheet() const;

    mutable std::unordered_map<int, QAccessible::Id> children;
};

// One control of a ControlSheet, seen by assistive technology.
class ControlAccessible : public QAccessibleInterface {
public:
    ControlAccessible(ControlSheet *sheet, int index);

    int index() const { return position; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<ControlSheet> sheet;
    int position;
};
