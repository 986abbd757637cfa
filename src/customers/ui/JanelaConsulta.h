#pragma once

#include <QHash>
#include <QString>

class QDialog;
class QWidget;

// The screens a lookup hands its choice back to, by the origin tag they ask with.
template <class Destino>
class DestinosConsulta {
public:
    void registra(const QString& tag, Destino* destino) { m_destinos.insert(tag, destino); }
    // Every tag of a screen that goes away.
    void remove(Destino* destino) { m_destinos.removeIf([destino](auto it) { return it.value() == destino; }); }
    Destino* para(const QString& tag) const { return m_destinos.value(tag); }

private:
    QHash<QString, Destino*> m_destinos;
};

// Shows a lookup dialog without blocking, above the asking screen: it becomes that
// screen's own window, so a modal asking screen does not block it. Centred on the desktop.
void MostraSobre(QDialog* consulta, QWidget* solicitante);

// After a hand-back: the asking screen's window comes forward and `alvo` gets the focus.
void FocaNoSolicitante(QWidget* alvo);
