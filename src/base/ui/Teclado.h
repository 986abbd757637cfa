#pragma once

#include <QObject>

// The application's keyboard conventions, seen before the focused control:
// Enter moves to the next control (grids included); Down moves to the next control and
// Up to the previous one in plain input boxes. Memos, buttons, check and radio boxes
// keep their keys; combo boxes, grids, lists and other drawn controls keep their arrows.
// A box entered from the keyboard or by the program selects its text; date boxes take a
// whole typed date. Qt's standard dialogs (files, messages, printing) keep their own keys.
class TTeclado : public QObject {
    Q_OBJECT
public:
    explicit TTeclado(QObject* parent = nullptr) : QObject(parent) {}

    // Installs the conventions on the whole application.
    void instala();

    bool eventFilter(QObject* watched, QEvent* event) override;
};
