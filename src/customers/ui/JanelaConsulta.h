#pragma once

class QDialog;
class QWidget;

// Shows a lookup dialog without blocking, above the asking screen: it becomes that
// screen's own window, so a modal asking screen does not block it. Centred on the desktop.
void MostraSobre(QDialog* consulta, QWidget* solicitante);

// After a hand-back: the asking screen's window comes forward and `alvo` gets the focus.
void FocaNoSolicitante(QWidget* alvo);
