#pragma once

#include <QScrollArea>

// A view's scroll area, which takes the keyboard focus so that a view can be
// read without the mouse. As on Windows, where focus cues stay hidden until
// the keyboard is used, its focus frame shows only once a key has been
// pressed in it or the focus came by Tab: a window only looked at stays
// exactly as it was drawn.
class ViewScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit ViewScrollArea(QWidget *parent = nullptr);

    bool focusCueShown() const { return cueShown; }
    // From the first key pressed in the view on; keys handled by others
    // (the navigator's row keys) show it through here.
    void showFocusCue();

signals:
    // The focus cue may have come or gone: with a key, or with the focus.
    void focusCueChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void paintFocusCue();

    bool cueShown = false;
};
