#pragma once

#include "EsperaServidor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

// Runs `action` on the next modal window once it shows (the caller then opens it).
inline void whenModal(std::function<void(QWidget*)> action)
{
    struct Poll {
        std::function<void(QWidget*)> action;
        int tries = 0;
        void run()
        {
            if (QWidget* w = QApplication::activeModalWidget()) {
                action(w);
                delete this;
            } else if (++tries < 300) {
                QTimer::singleShot(10, [this] { run(); });
            } else {
                delete this;
            }
        }
    };
    auto* p = new Poll{std::move(action)};
    QTimer::singleShot(0, [p] { p->run(); });
}

template <class T>
T* child(QWidget* w, const char* name)
{
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// The child `name` of `w`; a missing one fails the test that asked for it (and gives null).
template <class T = QLineEdit>
T* acha(QWidget* w, const char* name)
{
    T* found = child<T>(w, name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// While it lives, this thread waits for the server as the program's window does: the event
// loop runs and the modal "Aguardando o servidor…" comes after a second. Tests install it around
// the actions they watch: offscreen, a loop turn in the middle of typing also delivers window
// activations the platform queued long before (a closed combo list's, say).
struct EsperaComoPrograma {
    EsperaComoPrograma() { InstalaEsperaServidor(); }
    ~EsperaComoPrograma() { RemoveEsperaServidor(); }
    EsperaComoPrograma(const EsperaComoPrograma&) = delete;
    EsperaComoPrograma& operator=(const EsperaComoPrograma&) = delete;
};
