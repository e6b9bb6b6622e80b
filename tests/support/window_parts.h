#pragma once

#include "main_window.h"

// The main window's widgets and parts, which it keeps to itself, for the
// tests and benchmarks that look at it and drive it as a user does.
struct WindowParts {
    explicit WindowParts(const TForm1 &form)
        : PageControl1(form.PageControl1), TabSheet1(form.TabSheet1), TabSheet2(form.TabSheet2),
          ScrollBox1(form.ScrollBox1), ScrollBox2(form.ScrollBox2), MainMenu1(form.MainMenu1),
          N1(form.N1), N2(form.N2), N3(form.N3), navigator(form.navigator),
          findAndKeys(form.findAndKeys), editLoop(form.editLoop)
    {
    }

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QScrollArea *ScrollBox1;
    QScrollArea *ScrollBox2;
    QMenuBar *MainMenu1;
    QMenu *N1;
    QAction *N2;
    QAction *N3;
    Navigator *navigator;
    FindAndKeys *findAndKeys;
    EditLoop *editLoop;
};
